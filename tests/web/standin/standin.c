// A stand-in for the engine, built with emcc, that keeps the page's side of the contract busy
// while the real engine is not there: the same exports, the same command line, a canvas of the
// frame's size, a save it writes on F5 and the shots a replay asks for. Never shipped.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

// Folder of the save files, /tmp unless --save-dir names another; snprintf cuts a longer name to
// 511 characters.
static char g_saveDir[512] = "/tmp";

// Copies through one fread into a static 64 KiB buffer, so at most 65536 bytes are copied. Returns
// 0 on success and -1 when a file cannot be opened. It returns -2 when wantSize is not negative
// and the read length differs, and then the target is never created.
static int CopyFile(const char* from, const char* to, long wantSize)
{
    FILE* in = fopen(from, "rb");
    if (!in)
        return -1;
    static char buf[65536];
    size_t n = fread(buf, 1, sizeof buf, in);
    fclose(in);
    if (wantSize >= 0 && (long)n != wantSize)
        return -2;
    FILE* out = fopen(to, "wb");
    if (!out)
        return -1;
    fwrite(buf, 1, n, out);
    fclose(out);
    return 0;
}

// Resets the canvas to 800 by 625 and fills it. The >>> 0 reads the color as unsigned, and
// padStart gives six hex digits, so 0x0000ff becomes "#0000ff".
static void Draw(int color)
{
    EM_ASM({
        const c = document.getElementById('canvas');
        c.width = 800; c.height = 625;
        const g = c.getContext('2d');
        g.fillStyle = '#' + ($0 >>> 0).toString(16).padStart(6, '0');
        g.fillRect(0, 0, 800, 625);
    }, color);
}

// Writes slot 1 as 12764 bytes cycling through 0 to 255, the exact size corvan_import_slot
// demands, before handing over to the page's persist hook.
static void WriteSlot(void)
{
    char path[600];
    snprintf(path, sizeof path, "%s/CVSAVE1.DAT", g_saveDir);
    FILE* f = fopen(path, "wb");
    if (!f)
        return;
    for (int i = 0; i < 12764; ++i)
        fputc(i & 0xff, f);
    fclose(f);
    EM_ASM({ CorvanPage.persist(); });
}

// Returning EM_TRUE for every key, handled or not, tells the browser to skip its default action.
static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user)
{
    (void)type; (void)user;
    if (strcmp(e->key, "F5") == 0) {
        WriteSlot();
        Draw(0x00ff00);
    } else if (strcmp(e->key, "Escape") == 0) {
        Draw(0x0000ff);
    }
    return EM_TRUE;
}

static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user)
{
    (void)type; (void)user;
    // The right button (2) paints red, any other button white.
    Draw(e->button == 2 ? 0xff0000 : 0xffffff);
    return EM_TRUE;
}

// The frame does nothing; with fps 0 the loop follows the browser's animation frames, and main
// returns at once.
static void Frame(void) {}

EMSCRIPTEN_KEEPALIVE void corvan_music_ended(void) {}
EMSCRIPTEN_KEEPALIVE void corvan_open_settings(void) { Draw(0x808080); }
EMSCRIPTEN_KEEPALIVE void corvan_screenshot(void)
{
    FILE* f = fopen("/tmp/shot.png", "wb");
    if (f) {
        fputs("\x89PNG", f);
        fclose(f);
    }
    EM_ASM({ CorvanPage.savedScreenshot('/tmp/shot.png'); });
}

// Accepts slots 0 to 2 and a file of exactly 12764 bytes. Returns an empty string on success, else
// a message, always a string literal.
EMSCRIPTEN_KEEPALIVE const char* corvan_import_slot(int slot, const char* fsPath)
{
    if (slot < 0 || slot > 2)
        return "no such slot";
    char to[600];
    snprintf(to, sizeof to, "%s/CVSAVE%d.DAT", g_saveDir, slot);
    int r = CopyFile(fsPath, to, 12764);
    if (r == -2)
        return "not a save file: wrong size";
    if (r != 0)
        return "cannot copy the file";
    EM_ASM({ CorvanPage.persist(); });
    return "";
}

// A "shot NAME" line copies the fixed image under /game/BMP to SHOTS/NAME.png, "fail" stops with
// status 2, and other lines are ignored. mkdir's result is not checked, so an existing folder is
// used as it is.
static int Replay(const char* input, const char* shots)
{
    FILE* in = fopen(input, "r");
    if (!in) {
        fprintf(stderr, "cannot read %s\n", input);
        return 1;
    }
    mkdir(shots, 0755);
    char line[512];
    while (fgets(line, sizeof line, in)) {
        line[strcspn(line, "\r\n")] = 0;
        if (strncmp(line, "shot ", 5) == 0) {
            char path[700];
            snprintf(path, sizeof path, "%s/%s.png", shots, line + 5);
            CopyFile("/game/BMP/STANDIN.PNG", path, -1);
        } else if (strcmp(line, "fail") == 0) {
            fclose(in);
            fprintf(stderr, "input line failed on purpose\n");
            return 2;
        }
    }
    fclose(in);
    return 0;
}

int main(int argc, char** argv)
{
    const char* input = NULL;
    const char* shots = "/shots";
    int headless = 0;
    // An option missing its value is passed over like any unknown argument.
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "--headless"))
            headless = 1;
        else if (!strcmp(argv[i], "--input") && i + 1 < argc)
            input = argv[++i];
        else if (!strcmp(argv[i], "--shots") && i + 1 < argc)
            shots = argv[++i];
        else if (!strcmp(argv[i], "--save-dir") && i + 1 < argc)
            snprintf(g_saveDir, sizeof g_saveDir, "%s", argv[++i]);
    }
    if (headless)
        return input ? Replay(input, shots) : 1;
    struct stat st;
    if (stat("/game/SIN", &st) != 0) {
        fprintf(stderr, "no game at /game\n");
        return 1;
    }
    Draw(0x000000);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, NULL, 0, OnKey);
    emscripten_set_mousedown_callback("#canvas", NULL, 0, OnMouse);
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}
