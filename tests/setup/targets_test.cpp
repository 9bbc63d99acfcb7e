#include "setup/targets.h"

#include "setup/texts.h"

#include <gtest/gtest.h>

namespace {

/// A model table: modes whose names are given, reflectorless where marked.
class FakeModes : public IEdmModes {
 public:
  struct Mode {
    const char* name;
    bool reflectorless;
  };
  explicit FakeModes(std::vector<Mode> modes) : m_modes(std::move(modes)) {}
  QString GetEdmModeName(int index) const override {
    return unsigned(index) < m_modes.size() ? QString::fromLatin1(m_modes[index].name) : QString();
  }
  bool IsReflectorlessEdmMode(int index) const override {
    return unsigned(index) < m_modes.size() && m_modes[index].reflectorless;
  }
  void SetEdmMode(int index, int send) override {
    recorded = index;
    sent = send;
  }
  int recorded = -2;
  int sent = -1;

 private:
  std::vector<Mode> m_modes;
};

}  // namespace

TEST(Target, NamesAreTrimmedAndRefusedForForbiddenCharactersAndDuplicates) {
  CTargetCollection program;
  program.Add(CTarget("Pole", kTargetPrism, kPrismCircular, 0, 0));
  CTarget target;
  QString message;
  EXPECT_EQ(target.SetName("  Tripod  ", &message, 1, 1, &program), 1);
  EXPECT_EQ(target.GetName(), "Tripod");
  for (const char* bad : {"a.b", "a/b", "it's", "a,b", "a*", "a?", "a\\b", "a:b", "a\"b", "<a", "a>", "a|b"}) {
    EXPECT_EQ(target.SetName(bad, &message), 0) << bad;
    EXPECT_EQ(message, CLoadStr(text::TargetNameForbidden)) << bad;
  }
  EXPECT_EQ(target.SetName("   ", &message), 0);
  EXPECT_EQ(message, CLoadStr(text::TargetNameEmpty));
  EXPECT_EQ(target.SetName("Pole", &message, 1, 1, &program), 0);
  EXPECT_TRUE(message.contains("\"Pole\"")) << message.toStdString();
  EXPECT_EQ(target.SetName("Pole", &message, 1, 0, &program), 1) << "an existing target keeps its own name";
  EXPECT_EQ(target.SetName("POLE", &message, 1, 1, &program), 1) << "the duplicate test minds the letter case";
  EXPECT_NE(program.FindByName("pOlE"), nullptr) << "finding by name does not";
}

TEST(Target, SettersRefuseOutOfRangeValuesAndConstantsAreRelativeToTheCircularPrism) {
  CTarget target;
  EXPECT_EQ(target.SetManufacturer(3), 0);
  EXPECT_EQ(target.GetManufacturer(), 0);
  EXPECT_EQ(target.SetManufacturer(-1), 1);
  EXPECT_EQ(target.GetManufacturer(), -1);
  EXPECT_EQ(target.SetType(3), 0);
  EXPECT_EQ(target.SetType(-1), 0);
  EXPECT_EQ(target.SetPrismDefine(9), 0);
  EXPECT_EQ(target.GetPrismDefine(), kPrismUserDefined);
  EXPECT_DOUBLE_EQ(target.GetAbsoluteConstant(), -34.4);
  target.SetAbsoluteConstant(0.0);
  EXPECT_DOUBLE_EQ(target.GetConstant(), 34.4);
  target.SetConstant(23.1);
  EXPECT_NEAR(target.GetAbsoluteConstant(), -11.3, 1e-12);
}

TEST(Target, PrismTableGivesNamesGeoComTypesAndPictures) {
  const struct {
    int define;
    const char* name;
    int geoCom, picture, disabled;
  } rows[] = {{0, "360", 3, 3342, 3358},
              {1, "Circular", 0, 3346, 3362},
              {2, "Reflectorless", 0, 3345, 3361},
              {3, "Mini", 1, 3344, 3360},
              {4, "User Defined", 9, 3348, 3364},
              {5, "360 Mini", 7, 3343, 3359},
              {6, "Reflective Tape", 2, 3347, 3363},
              {7, "HDS Tape", 10, 3347, 3363},
              {8, "MPR122", 12, 3342, 3358},
              {9, "Undefined", 0, 3346, 3362},
              {-1, "Undefined", 0, 3346, 3362}};
  for (const auto& row : rows) {
    EXPECT_EQ(CTarget::PrismDefineName(row.define), row.name) << row.define;
    EXPECT_EQ(CTargetCollection::ToGeoComPrismType(row.define), row.geoCom) << row.define;
    EXPECT_EQ(CTargetCollection::GetPrismPictureId(row.define, false), row.picture) << row.define;
    EXPECT_EQ(CTargetCollection::GetPrismPictureId(row.define, true), row.disabled) << row.define;
  }
  EXPECT_EQ(CTarget::GetTypeName(1), "RL");
  EXPECT_EQ(CTarget::GetTypeName(2), "Tape");
  EXPECT_EQ(CTarget::GetTypeName(7), "Prism");
}

TEST(TargetCollection, IndexesOutOfRangeReadAsTheFirstTarget) {
  CTargetCollection targets;
  EXPECT_EQ(targets.GetAt(0), nullptr);
  EXPECT_EQ(targets.GetCurrentTarget(1), nullptr);
  EXPECT_EQ(targets.GetCurrentPrismDefine(1), kPrismCircular);
  targets.AddDefaultTargets();
  ASSERT_EQ(targets.GetCount(), 18);
  EXPECT_EQ(targets.GetAt(18)->GetName(), "Default Prism");
  EXPECT_EQ(targets.GetAt(-1)->GetName(), "Default Prism");
  EXPECT_EQ(targets.RemoveAt(18), 0);
  const CTarget tape("Tape", kTargetTape, kPrismReflectiveTape, 34.4, 0);
  EXPECT_EQ(targets.ReplaceAt(&tape, 18), 0);
  EXPECT_EQ(targets.ReplaceAt(nullptr, 0), 0);
  EXPECT_EQ(targets.GetCount(), 18);
  targets.SetForesightIndex(3);
  EXPECT_EQ(targets.GetCurrentTarget(1)->GetName(), "Ridaz 360 Prism");
  EXPECT_EQ(targets.GetCurrentPrismDefine(1), kPrism360);
  EXPECT_EQ(targets.GetCurrentTarget(2)->GetName(), "Default Prism");
  EXPECT_EQ(targets.RemoveAt(0), 1);
  EXPECT_EQ(targets.GetForesightIndex(), 3) << "the list does not move the indexes";
}

TEST(TargetCollection, FamilyMembershipAndValidationOnConnect) {
  const CTarget zoomUser("Z", kTargetPrism, kPrismUserDefined, 0, 2);
  const CTarget genericCircular("G", kTargetPrism, kPrismCircular, 0, 0);
  EXPECT_TRUE(zoomUser.BelongsTo(kFamilyGeoCom));
  EXPECT_FALSE(genericCircular.BelongsTo(kFamilyGeoCom));
  EXPECT_TRUE(genericCircular.BelongsTo(kFamilyGeneric));
  EXPECT_FALSE(zoomUser.BelongsTo(kFamilyGeneric));

  FakeModes modes({{"Standard", false}, {"Fast", false}, {"Reflectorless", true}});
  CTargetCollection targets;
  targets.SetDriver(&modes);
  targets.AddDefaultTargets();
  targets.SetForesightIndex(0);   // generic
  targets.SetBacksightIndex(12);  // Zoom "360 Prism"
  targets.ValidateCurrent(kFamilyGeoCom);
  EXPECT_EQ(targets.GetForesightIndex(), 2) << "first GeoCOM target";
  EXPECT_EQ(targets.GetBacksightIndex(), 2);
  EXPECT_EQ(targets.GetCurrentTarget(1)->GetEdmMode(), 0);
  EXPECT_EQ(targets.FirstValidIndex(kFamilyZoom), 11);
  EXPECT_EQ(CTargetCollection().FirstValidIndex(kFamilyZoom), 0);
}

TEST(TargetCollection, EdmModesFollowTheTargetType) {
  FakeModes prismOnly({{"Standard", false}, {"Fast", false}});
  CTarget prism("P", kTargetPrism, kPrismCircular, 0, 0);
  prism.SetEdmMode(7, nullptr);
  FakeModes mixed({{"Reflectorless", true}, {"Standard", false}});
  prism.SyncEdmMode(&mixed);
  EXPECT_EQ(prism.GetEdmMode(), 1);
  EXPECT_EQ(mixed.recorded, 1);
  EXPECT_EQ(mixed.sent, 0) << "recorded, not sent";

  CTarget reflectorless("R", kTargetReflectorless, kPrismReflectorless, 34.4, 0);
  reflectorless.SyncEdmMode(&prismOnly);
  EXPECT_EQ(reflectorless.GetEdmMode(), 2) << "the first empty entry";

  CTargetCollection targets;
  targets.SetDriver(&mixed);
  targets.AddDefaultTargets();
  EXPECT_EQ(targets.SelectByType(1, kTargetTape, 1.25), 1);
  EXPECT_EQ(targets.GetForesightIndex(), 8);
  EXPECT_DOUBLE_EQ(targets.GetCurrentTarget(1)->GetHeight(), 1.25);
  EXPECT_EQ(targets.GetCurrentTarget(1)->GetEdmMode(), 0);
  CTargetCollection prisms;
  prisms.Add(prism);
  EXPECT_EQ(prisms.SelectByType(2, kTargetTape, 1.0), 0);
}

TEST(TargetCollection, BuiltInTargetsAndCurrentIndexes) {
  EXPECT_TRUE(CTarget("Default Prism", 0, 1, 0, 0).IsBuiltIn());
  EXPECT_FALSE(CTarget("default prism", 0, 1, 0, 0).IsBuiltIn());
  EXPECT_TRUE(CTarget("Mine", 0, 1, 0, 2).IsBuiltIn());
  EXPECT_FALSE(CTarget("Mine", 0, 1, 0, 0).IsBuiltIn());

  CTargetCollection targets;
  TargetIndexes profile{4, 5}, defaults{6, 7};
  targets.LoadCurrentIndexes(profile, 0, defaults);
  EXPECT_EQ(targets.GetForesightIndex(), 4);
  EXPECT_EQ(targets.GetBacksightIndex(), 5);
  targets.LoadCurrentIndexes(profile, 1, defaults);
  EXPECT_EQ(targets.GetForesightIndex(), 6);
  targets.SetBacksightIndex(9);
  targets.SaveCurrentIndexes(profile, 0, defaults);
  EXPECT_EQ(profile.backsight, 9);
  EXPECT_EQ(defaults.backsight, 7);
}

TEST(PrismConstantFilter, TakesMillimetresWithASignAndOnePoint) {
  struct Case {
    const char* typed;
    bool accepted;
    double value;
  };
  const Case cases[] = {
      {"-34.4mm", true, -34.4}, {"+2", true, 2},     {".5", true, 0.5},   {"0", true, 0},     {"", true, 0},
      {"  17.5 ", true, 17.5},  {"12m", false, 0},   {"12mmm", false, 0}, {"1-2", false, 0},  {"2+", false, 0},
      {"1.2.3", false, 0},      {"12 mm", false, 0}, {"12cm", false, 0},  {"m12m", false, 0}, {"-", false, 0},
      {".", false, 0},          {"+mm", false, 0},   {"-.mm", false, 0},
  };
  for (const Case& c : cases) {
    double value = -1;
    EXPECT_EQ(ParsePrismConstant(c.typed, &value), c.accepted) << c.typed;
    EXPECT_DOUBLE_EQ(value, c.accepted ? c.value : -1) << c.typed;
  }
  double value = -1;
  EXPECT_FALSE(ParsePrismConstant(QString(309, u'9'), &value)) << "beyond a double: not infinite millimetres";
  EXPECT_DOUBLE_EQ(value, -1);
}
