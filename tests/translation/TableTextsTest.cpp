// The tables' names: extracted from the game folder as the loader reads the rows, and shown
// translated by putting the translation into the loaded records' display names only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TranslationTestSupport.h"
#include "data/DataTables.h"
#include "data/TroopTypeNames.h"
#include "translation/TableTexts.h"

using namespace translationtest;

namespace {

UnitRecord Unit(const std::string& utf8Name, int32_t attack)
{
    UnitRecord r;
    r.Set(Gbk(utf8Name).c_str(), 0, 0, attack, 0, 0, 0, 0, 0, 0, 0, 100);
    return r;
}

PoCatalogue Catalogue(const std::vector<PoText>& texts)
{
    PoCatalogue catalogue;
    catalogue.opened = true;
    for (const PoText& t : texts)
        catalogue.entries.push_back({t.context, t.msgid, t.msgstr, false, 0, 0, ""});
    return catalogue;
}

}  // namespace

TEST(TableTexts, ShownNamesAreFoundOnceEachInFileOrder)
{
    TempFolder folder("tables");
    folder.Write("game/DAT/wepon.dat", Gbk("木剑,0,0,4,0,0,0,0,0,0,0,50\r\n坏行\r\n铁剑,0,0,8,0,0,0,0,0,0,0,90\n木剑,0,0,4,0,0,0,0,0,0,0,50\n"));
    folder.Write("game/DAT/ACC.DAT", Gbk("红缎带,0,0,0,1,1,2,0,0,0,0,40\n"));
    folder.Write("game/DAT/monster.dat", Gbk("绿史莱姆,150,20,30,8,5,80,10,3,0,69,30,40,0,-1,0,1,-1,-1,-1,-1,-1\n"));
    std::vector<std::string> problems;
    const std::vector<TableText> texts = FindTableTexts((folder.Root() / "game").string(), problems);
    EXPECT_TRUE(problems.empty());
    // The tables' names, then the engine's own troop type names, which come from no file.
    ASSERT_EQ(texts.size(), 3u + kTroopTypeCount);
    EXPECT_EQ(texts[0].table, "wepon.dat");
    EXPECT_EQ(texts[0].name, Gbk("木剑"));
    EXPECT_EQ(texts[1].name, Gbk("铁剑"));
    EXPECT_EQ(texts[1].fileLine, 3);
    EXPECT_EQ(texts[2].table, "acc.dat");
    EXPECT_EQ(texts[3].table, kTroopTypesContext);
    EXPECT_EQ(texts[3].name, Gbk("骷髅兵"));
    EXPECT_EQ(texts[3].fileLine, 0);
}

TEST(TableTexts, TranslationsGoIntoTheDisplayNamesOfTheShownTablesOnly)
{
    g_weapons = {Unit("木剑", 4), Unit("铁剑", 8), Unit("木剑", 5)};
    g_accessories = {Unit("红缎带", 0)};
    g_monsters.assign(1, CharacterRecord());
    g_monsters[0].SetName(Gbk("木剑").c_str());
    CTableTranslator translator;
    translator.AddCatalogue(Catalogue({
        {"wepon.dat", "木剑", "Wooden Sword"},
        {"acc.dat", "红缎带", "A red ribbon with a name far longer than any record can hold"},
        {"monster.dat", "木剑", "Not a weapon"},
        {kTroopTypesContext, "狼", "Wolves"},
    }));
    EXPECT_EQ(translator.TranslateTables(), 4);
    EXPECT_EQ(TroopTypeName(4), MarkUtf8Text("Wolves"));
    EXPECT_EQ(TroopTypeName(0), Gbk("骷髅兵"));
    EXPECT_EQ(g_weapons[0].name, MarkUtf8Text("Wooden Sword"));
    EXPECT_EQ(g_weapons[2].name, MarkUtf8Text("Wooden Sword"));
    EXPECT_EQ(g_weapons[2].attack, 5);
    EXPECT_EQ(g_weapons[1].name, Gbk("铁剑"));
    // A record's name holds kRecordNameBytes - 1 bytes: the translation is cut to fit.
    EXPECT_EQ(std::string(g_accessories[0].name),
              MarkUtf8Text("A red ribbon with a name far longer than any record can hold").substr(0, kRecordNameBytes - 1));
    // Monsters' names are keys of battle labels: they stay as the table has them.
    EXPECT_EQ(g_monsters[0].name, Gbk("木剑"));
    // Translated once; the next pass finds nothing left to do until the tables load again.
    EXPECT_EQ(translator.TranslateTables(), 0);
    g_weapons[1] = Unit("木剑", 4);
    EXPECT_EQ(translator.TranslateTables(), 1);
    g_weapons.clear();
    g_accessories.clear();
    g_monsters.clear();
    ShowTroopTypeNameAs(4, "");
    EXPECT_EQ(TroopTypeName(4), Gbk("狼"));
}

// Speakers' names are only looked up (the scenes key faces on them): the history asks for them.
TEST(TableTexts, SpeakersAreNamedFromTheirOwnContext)
{
    CTableTranslator translator;
    translator.AddCatalogue(Catalogue({
        {kSpeakersContext, "蕾蒂西亚", "Retiko"},
        {"wepon.dat", "克里斯", "Not a speaker"},
    }));
    EXPECT_EQ(translator.SpeakerName(Gbk("蕾蒂西亚")), "Retiko");
    EXPECT_EQ(translator.SpeakerName(Gbk("克里斯")), "");
    EXPECT_EQ(translator.TranslateTables(), 0);
}
