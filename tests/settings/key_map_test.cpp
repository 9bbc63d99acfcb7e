#include "settings/key_map.h"

#include <gtest/gtest.h>

TEST(KeyMap, EnterWorksWhileShortcutsAreOffAndTheTopEntryWins) {
  KeyMap keys;
  ASSERT_TRUE(keys.disabled);
  EXPECT_EQ(keys.ActionForKey(vkey::Enter), KeyMapAction::MeasPnt);
  EXPECT_EQ(keys.ActionForKey('I'), KeyMapAction::None);
  EXPECT_EQ(keys.ActionForKey(0), KeyMapAction::None);
  EXPECT_FALSE(keys.IsActionKey(KeyMapAction::MeasPnt, vkey::Enter));

  keys.disabled = false;
  keys.SetKey(21, 'I');  // DeletePnt
  EXPECT_EQ(keys.ActionForKey('I'), KeyMapAction::SideshotAuto);
  EXPECT_EQ(DuplicateKeyIndex(keys.Table(), 21), 1);
  EXPECT_EQ(DuplicateKeyIndex(keys.Table(), 0), -1);
  EXPECT_TRUE(keys.IsActionKey(KeyMapAction::MapLayers, vkey::Backspace));
  keys.ResetToDefaults();
  EXPECT_EQ(keys.Table()[21].vkey, 0);
  EXPECT_FALSE(keys.disabled) << "a reset keeps the switch";
}

TEST(KeyMap, TableKeepsItsOrderAndNames) {
  const KeyTable& table = DefaultKeyTable();
  EXPECT_STREQ(table[27].iniName, "MapLayers");
  EXPECT_EQ(table[27].action, KeyMapAction::MapLayers);
  EXPECT_STREQ(table[28].iniName, "SIP");
  EXPECT_EQ(table[38].action, KeyMapAction::PrismTrk);
  EXPECT_EQ(table[39].action, KeyMapAction::PrismAtr);
  EXPECT_EQ(table[47].action, KeyMapAction::MeasMode);
}

TEST(KeyMap, NamesKeysAndStoresCodes) {
  EXPECT_EQ(KeyName(0x41), "A");
  EXPECT_EQ(KeyName('7'), "7");
  EXPECT_EQ(KeyName(116), "F5");
  EXPECT_EQ(KeyName(193), KeyName(203));
  EXPECT_EQ(KeyName(0xA0), "0xA0");
  EXPECT_EQ(StoredKeyCode(13), "0x0D");
  EXPECT_EQ(StoredKeyCode(0), "0x00");
  const struct {
    const char* stored;
    int code;
  } cases[] = {{"0x0D", 13}, {"0x49", 0x49}, {"0x1", -1}, {"", -1}, {"zz", -1}, {"0xC1", 193}};
  for (const auto& [stored, code] : cases) EXPECT_EQ(ReadStoredKeyCode(stored), code) << stored;
}

TEST(KeyMap, QtKeysBecomeTheStoredCodes) {
  EXPECT_EQ(VirtualKeyFromQt(Qt::Key_F5), 0x74);
  EXPECT_EQ(VirtualKeyFromQt(Qt::Key_Enter), 13);
  EXPECT_EQ(VirtualKeyFromQt(Qt::Key_I), 'I');
  EXPECT_EQ(VirtualKeyFromQt(Qt::Key_Launch0), 193);
  EXPECT_EQ(VirtualKeyFromQt(Qt::Key_Backspace), 8);
  EXPECT_EQ(VirtualKeyFromQt(Qt::Key_Eacute), 0);
  // The signs are the keys that type them, so that each has a code of its own to bind.
  const struct {
    Qt::Key key;
    int code;
  } signs[] = {{Qt::Key_Comma, 0xBC},  {Qt::Key_Less, 0xBC},    {Qt::Key_Semicolon, 0xBA}, {Qt::Key_Slash, 0xBF},
               {Qt::Key_Period, 0xBE}, {Qt::Key_Minus, 0xBD},   {Qt::Key_Exclam, '1'},     {Qt::Key_F13, 0x7C},
               {Qt::Key_Menu, 0x5D},   {Qt::Key_VolumeUp, 0xAF}};
  for (const auto& [key, code] : signs) {
    EXPECT_EQ(VirtualKeyFromQt(key), code) << std::hex << key;
    EXPECT_EQ(ReadStoredKeyCode(StoredKeyCode(code)), code) << "stored and read back";
  }
  EXPECT_EQ(KeyName(0xBC), "0xBC");
}
