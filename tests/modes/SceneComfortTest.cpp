#include <gtest/gtest.h>

#include <SDL_surface.h>

#include <memory>
#include <string>
#include <vector>

#include "TestModeContext.h"
#include "comforts/SceneComfortMode.h"
#include "data/ConstantTables.h"
#include "gfx/GfxTestSupport.h"
#include "modes/SceneMode.h"

namespace {

constexpr uint32_t kRed = 0xC00000;
constexpr uint32_t kFace = 0x778899;
constexpr int kUpperFaceX = 30, kUpperFaceY = 300;

std::vector<uint32_t> BackPixels(const SDL_Surface* s)
{
    std::vector<uint32_t> out;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            out.push_back(PixelAt(s, x, y));
    return out;
}

} // namespace

// A speaker's line, then a choice whose question has the blank portrait: the speaker's portrait
// stays on screen behind it. A right click and a left click must give that frame back.
TEST(SceneComforts, HideAndShowAtAChoiceGivesTheFrameBackExactlyWhenOn)
{
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        TestModeContext c("scene-comfort");
        c.WritePicture("red.bmp", SolidBmp(800, 625, kRed));
        c.WritePicture("upper.bmp", SolidBmp(100, 40, 0x404040));
        c.WritePicture("FLM.BMP", SolidBmp(60, 60, 0x303030));
        c.WritePicture("blank.bmp", SolidBmp(440, 280, 0x0000FF));  // all transparent
        c.WritePicture("face1.bmp", SolidBmp(440, 280, kFace));
        CMessageWindow& upper = c.m_messageWindows[1];
        ReadWindowBitmap(upper, 71, "BMP\\upper.bmp");
        upper.x = 260;
        upper.y = 60;
        upper.faceX = 20;
        upper.faceY = 40;
        c.m_display.LoadBitmap(34, "BMP\\blank.bmp");
        c.m_display.LoadBitmap(35, "BMP\\face1.bmp");
        CScriptEngine script;
        script.SetVariableTable(&c.m_scriptVars);
        script.LoadFromMemory("#%% test\n#PICTURE red.bmp\n'" + std::string(g_speakerNames[1]) +
                              " a line\n#SEL 2,Q\n#S a,A\n#S b,B\n#LABEL A\n#LABEL B\n");
        c.m_script = &script;
        SceneMode scene(c);
        auto settings = std::make_shared<Settings>();
        settings->screenComforts = on;
        SceneComfortMode comfort(c, nullptr, scene, settings);

        comfort.Handle(0, 0, Enter);
        comfort.Handle(0, 0, Click);  // past the line to the choice
        ASSERT_EQ(c.m_choicePanel.itemCount, 2);
        const std::vector<uint32_t> before = BackPixels(c.m_display.BackBuffer());
        ASSERT_EQ(PixelAt(c.m_display.BackBuffer(), kUpperFaceX, kUpperFaceY), kFace);

        comfort.Handle(5, 5, Cancel);
        comfort.Handle(0, 0, Tick);
        const int presents = c.presents;
        comfort.Handle(0, 0, Click);
        EXPECT_EQ(c.m_windowsHidden, 0);
        EXPECT_GT(c.presents, presents);
        EXPECT_EQ(BackPixels(c.m_display.BackBuffer()) == before, on);
        EXPECT_EQ(PixelAt(c.m_display.BackBuffer(), kUpperFaceX, kUpperFaceY), on ? kFace : kRed);

        // The next click picks as it always does.
        c.m_choicePanel.highlighted = 1;
        comfort.Handle(0, 0, Click);
        EXPECT_EQ(c.m_choicePanel.itemCount, 0);
    }
}
