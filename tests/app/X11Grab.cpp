// Looks at the whole screen of the X display and prints the bounding box and the number of
// the pixels of one colour: "x y width height count". Used to check the real game window.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: corvan_x11_grab RRGGBB\n");
        return 2;
    }
    const unsigned long wanted = std::strtoul(argv[1], nullptr, 16);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    XImage* image = XGetImage(display, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) {
        std::fprintf(stderr, "cannot read the screen\n");
        return 1;
    }
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    long count = 0;
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x)
            if ((XGetPixel(image, x, y) & 0xFFFFFF) == wanted) {
                ++count;
                left = x < left ? x : left;
                top = y < top ? y : top;
                right = x > right ? x : right;
                bottom = y > bottom ? y : bottom;
            }
    if (count == 0)
        std::printf("0 0 0 0 0\n");
    else
        std::printf("%d %d %d %d %ld\n", left, top, right - left + 1, bottom - top + 1, count);
    XDestroyImage(image);
    XCloseDisplay(display);
    return 0;
}
