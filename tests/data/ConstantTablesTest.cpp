/*
 * Checks the constant tables against independent expectations. Stored display names are compared
 * with bytes that iconv produces from UTF-8 text, so the check does not rely on the tables
 * themselves. Bitmap names and command keys are checked at the indices the game code reads. The
 * command-menu helpers are checked through the 1/0 pattern of buttons they enable, and the label
 * and path builders through the text they join from keys. Out-of-range indices are checked to give
 * an empty string.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "data/ConstantTables.h"

namespace {

// Code page 936 bytes of a UTF-8 text, converted by the C library independently of the tables.
std::string ToCodePage936(const std::string& utf8)
{
    // If the C library has no GBK converter, a marker text is returned in place of bytes, and the
    // failing EXPECT_EQ prints it beside the stored bytes.
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == iconv_t(-1))
        return "(no GBK converter)";
    std::string in = utf8;
    // GBK needs at most two bytes per character and UTF-8 at least one, so twice the input length
    // is always enough. For example, "佣兵" is 6 UTF-8 bytes, gets a 16-byte buffer and fills 4 of
    // them.
    std::string out(in.size() * 2 + 4, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    size_t inLeft = in.size();
    size_t outLeft = out.size();
    // iconv advances both pointers and lowers both counts as it converts; it returns size_t(-1) on
    // invalid or incomplete input.
    size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (result == size_t(-1))
        return "(conversion failed)";
    // outLeft is the unused tail of the buffer, so cutting it off leaves exactly the converted
    // bytes.
    out.resize(out.size() - outLeft);
    return out;
}

TEST(ConstantTables, DisplayNamesAreCodePage936Bytes)
{
    struct Case {
        const char* stored;
        const char* utf8;
    } cases[] = {
        {g_speakerNames[1], "蕾蒂西亚"}, {g_speakerNames[8], "德斯托尼亚斯"}, {g_speakerNames[20], "哈斯德鲁巴"},
        {g_speakerNames[34], "赛克斯"},   {g_troopTypeNames[0], "骷髅兵"},     {g_troopTypeNames[3], "蝙蝠"},
        {g_troopTypeNames[6], "佣兵"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(c.stored), ToCodePage936(c.utf8)) << c.utf8;
    // Row 0 of the speaker table is an empty name, not a person.
    EXPECT_STREQ(g_speakerNames[0], "");
    // One known byte sequence spelled out, in case the converter itself were missing.
    EXPECT_EQ(std::string(g_troopTypeNames[4]), "\xC0\xC7");
}

TEST(ConstantTables, RowsSitWhereTheirUsersLookThemUp)
{
    struct Case {
        const char* actual;
        const char* expected;
    } cases[] = {
        {g_faceBitmaps[0], "brank.bmp"},
        {g_faceBitmaps[20], "BARON.bmp"},
        {g_faceBitmaps[34], "silex.bmp"},
        {g_battleCommandPanelBitmaps[7], "battle_comand_youhei.bmp"},
        {g_battleCommandPanelBitmaps[11], "battle_comand_youhei.bmp"},
        {g_battleCommandPanelBitmaps[12], "battle_comand_item.bmp"},
        {g_commandMenuBitmaps[7], "command_retiko3.bmp"},
        {g_commandMenuBitmaps[13], "command_tokita6.bmp"},
        {g_equipmentListBitmaps[3], "acce_retiko.bmp"},
        {g_statusWindowBitmaps[11], "status_tyunyan.bmp"},
        {g_messageWindowBitmaps[1], "fukidasi_r.bmp"},
        {g_battleBackgrounds[2], "battle_castle.bmp"},
        {g_battleSpriteBitmaps[0], "b_retiko.bmp"},
        {g_battleSpriteBitmaps[37], "b_ball.bmp"},
        {g_battleSpriteBitmaps[74], "b_neue.bmp"},
        {g_battleCommandKeys[15], "ITEM_5"},
    };
    // Indices 7 and 11 of the battle command panel table share one bitmap, so rows are checked one
    // by one rather than assumed to be distinct.
    for (const Case& c : cases)
        EXPECT_STREQ(c.actual, c.expected);
}

TEST(ConstantTables, CommandMenusEnableOnlyButtonsWithKeys)
{
    // Returns one '1' or '0' per button from 1 to 10. For example, menu 1 gives "1111111001":
    // buttons 8 and 9 have no key and are disabled.
    auto enabledButtons = [](int menu) {
        std::string buttons;
        for (int b = 1; b <= 10; ++b)
            buttons += CommandButtonEnabled(menu, b) ? '1' : '0';
        return buttons;
    };
    EXPECT_EQ(enabledButtons(1), "1111111001");
    EXPECT_EQ(enabledButtons(3), "1111000001");
    EXPECT_EQ(enabledButtons(11), "1111011111");
    // Menu 14 and menu -1 lie outside the table and enable no button, so out-of-range menus are
    // harmless.
    EXPECT_EQ(enabledButtons(14), "0000000000");
    EXPECT_EQ(enabledButtons(-1), "0000000000");
    EXPECT_STREQ(CommandKey(0, 9), "HOZON");
    EXPECT_STREQ(CommandKey(10, 9), "KENKYU18");
    // Button 11 is past the last key and gives an empty key rather than a null pointer.
    EXPECT_STREQ(CommandKey(0, 11), "");
}

TEST(ConstantTables, LabelsAndPathsBuiltFromKeys)
{
    CharacterRecord arn;
    arn.SetName("Arn");
    // The label is the character name, an underscore and the command's key. For example, command 7
    // gives "SKILL5" and command 13 gives "ITEM_3".
    EXPECT_EQ(BattleCommandLabel(arn, 7), "Arn_SKILL5");
    EXPECT_EQ(BattleCommandLabel(arn, 13), "Arn_ITEM_3");
    EXPECT_EQ(SaveSlotPath(2), "SAVE\\CVSAVE2.DAT");
    // Slot 4 has no path and gives an empty string.
    EXPECT_EQ(SaveSlotPath(4), "");
    // ConstantRow returns "" for an index past the end or a negative index, so callers need no
    // bounds check of their own.
    EXPECT_STREQ(ConstantRow(g_faceBitmaps, 35), "");
    EXPECT_STREQ(ConstantRow(g_battleSpriteBitmaps, -1), "");
}

} // namespace
