#pragma once

/// The targets a total station measures to (prisms, reflectorless surfaces, reflective tape) and the one
/// collection of them that the program uses, with its current foresight and backsight choice. Heights are in
/// metres; prism constants in millimetres, stored relative to the circular prism (absolute = stored - 34.4).

#include <QString>

#include <vector>

/// The EDM-mode table of the connected instrument model, as the targets need it; the total-station driver
/// implements it.
class IEdmModes {
 public:
  virtual ~IEdmModes() = default;
  /// The long name of mode `index`; empty for 15 and above and for entries the model does not fill.
  [[nodiscard]] virtual QString GetEdmModeName(int index) const = 0;
  /// True when mode `index` measures without a reflector.
  [[nodiscard]] virtual bool IsReflectorlessEdmMode(int index) const = 0;
  /// Records `index` as the driver's current EDM mode; with `send` 0 no command goes to the instrument.
  virtual void SetEdmMode(int index, int send) = 0;
};

/// The family of targets an instrument model takes.
enum TargetFamily : int {
  kFamilyGeneric = 0,
  kFamilyGeoCom = 1,
  kFamilyZoom = 2,
};

enum TargetType : int {
  kTargetPrism = 0,
  kTargetReflectorless = 1,
  kTargetTape = 2,
};

/// How a target's prism is built; the values are stored in Settings.xml.
enum PrismDefine : int {
  kPrism360 = 0,
  kPrismCircular = 1,
  kPrismReflectorless = 2,
  kPrismMini = 3,
  kPrismUserDefined = 4,
  kPrism360Mini = 5,
  kPrismReflectiveTape = 6,
  kPrismHdsTape = 7,
  kPrismMpr122 = 8,
};

/// The difference between a stored and an absolute prism constant, millimetres.
inline constexpr double kCircularPrismConstant = 34.4;

class CTargetCollection;
class IUserPrompt;

/// A current foresight and backsight index as a profile or the program's defaults keep them.
struct TargetIndexes {
  int foresight = 0;
  int backsight = 0;
};

class CTarget {
 public:
  CTarget() = default;
  /// Height 0.0 and no EDM mode.
  CTarget(const QString& name, int type, int prismDefine, double constant, int manufacturer);
  CTarget(const CTarget&) = default;
  CTarget& operator=(const CTarget&) = default;
  virtual ~CTarget() = default;

  [[nodiscard]] QString GetName() const { return m_name; }
  /// Sets the trimmed name; 0 with the reason in `message` when it is empty (28865), holds one of
  /// , . * ? \ / : " ' < > | (28866), or, with `check` and `confirm` both 1, equals (case-sensitively) the name
  /// of a target of `existing`, the program's collection (28857).
  int SetName(const QString& text, QString* message = nullptr, int check = 0, int confirm = 0,
              const CTargetCollection* existing = nullptr);

  /// 0 user-made or generic, 1 GeoCOM library, 2 Zoom library. Values above 2 are refused; a negative one is
  /// kept, as older files hold it.
  [[nodiscard]] int GetManufacturer() const { return m_manufacturer; }
  int SetManufacturer(int value);
  [[nodiscard]] int GetType() const { return m_type; }
  /// 0-2; anything else is refused.
  int SetType(int value);
  [[nodiscard]] int GetPrismDefine() const { return m_prismDefine; }
  /// 0-8; anything else is refused.
  int SetPrismDefine(int value);
  [[nodiscard]] double GetHeight() const { return m_height; }
  void SetHeight(double metres) { m_height = metres; }
  [[nodiscard]] double GetConstant() const { return m_constant; }
  void SetConstant(double millimetres) { m_constant = millimetres; }
  [[nodiscard]] double GetAbsoluteConstant() const { return m_constant - kCircularPrismConstant; }
  void SetAbsoluteConstant(double millimetres) { m_constant = millimetres + kCircularPrismConstant; }

  /// Index into the model's EDM-mode table (0-14), -1 for none.
  [[nodiscard]] int GetEdmMode() const { return m_edmMode; }
  /// Stores the index and records it in the driver, without sending it; returns 1.
  int SetEdmMode(int index, IEdmModes* driver);
  /// The first mode of the model that suits the target's type (reflectorless for reflectorless and tape
  /// targets), or the index of the table's first empty entry when none does.
  [[nodiscard]] int FindEdmMode(const IEdmModes* driver) const;
  /// Replaces an EDM mode that the model lacks or that does not suit the target with `FindEdmMode`; 1.
  int SyncEdmMode(IEdmModes* driver);

  /// A library target, or "Default Prism" and "Default Reflectorless": these cannot be edited or deleted.
  [[nodiscard]] int IsBuiltIn() const;
  /// Whether the target serves instruments of `family`.
  [[nodiscard]] bool BelongsTo(int family) const;

  [[nodiscard]] QString GetPrismDefineName() const { return PrismDefineName(m_prismDefine); }
  [[nodiscard]] static QString PrismDefineName(int prismDefine);
  /// "Prism", "RL" or "Tape"; "Prism" for any other value.
  [[nodiscard]] static QString GetTypeName(int type);

  friend bool operator==(const CTarget&, const CTarget&) = default;

 private:
  int m_manufacturer = 0;
  QString m_name;
  int m_type = kTargetPrism;
  double m_height = 0.0;
  int m_edmMode = -1;
  int m_prismDefine = kPrismUserDefined;
  double m_constant = 0.0;
};

/// The ordered list of targets with the current foresight and backsight index. The indexes are not kept in
/// range by the list operations; `GetAt` reads an index out of range as the first target.
class CTargetCollection {
 public:
  CTargetCollection() = default;
  CTargetCollection(const CTargetCollection&) = default;
  CTargetCollection& operator=(const CTargetCollection&) = default;
  virtual ~CTargetCollection() = default;

  /// The driver whose EDM modes the targets take; may stay null (no model connected).
  void SetDriver(IEdmModes* driver) { m_driver = driver; }
  [[nodiscard]] IEdmModes* Driver() const { return m_driver; }

  [[nodiscard]] int GetCount() const { return static_cast<int>(m_targets.size()); }
  /// The target at `index`, the first target for an index out of range, none for an empty list.
  [[nodiscard]] CTarget* GetAt(int index);
  [[nodiscard]] const CTarget* GetAt(int index) const;
  int Add(const CTarget* target);
  int Add(const CTarget& target) { return Add(&target); }
  int RemoveAt(int index);
  int ReplaceAt(const CTarget* target, int index);
  /// The first target of that name in any letter case.
  [[nodiscard]] CTarget* FindByName(const QString& name);
  /// The current foresight (`kind` 1) or backsight (any other kind) target; with `sync` 1 its EDM mode is
  /// made valid first.
  CTarget* GetCurrentTarget(int kind, int sync = 0);
  [[nodiscard]] int GetForesightIndex() const { return m_foresight; }
  void SetForesightIndex(int index) { m_foresight = index; }
  [[nodiscard]] int GetBacksightIndex() const { return m_backsight; }
  void SetBacksightIndex(int index) { m_backsight = index; }
  /// The prism definition of the current target of `kind`; 1 ("Circular") for an empty list.
  [[nodiscard]] int GetCurrentPrismDefine(int kind) const;

  /// The first target of the family in list order; 0 when none.
  [[nodiscard]] int FirstValidIndex(int family) const;
  /// Points both current indexes at targets of the family and makes their EDM modes valid; 1.
  int ValidateCurrent(int family);
  /// Makes the first target of `type` current for `kind` with that height and a suitable EDM mode; 0 when
  /// there is no target of the type.
  int SelectByType(int kind, int type, double height);
  /// The two indexes from or to a profile's fields or, with `useDefaults` 1, the program's default indexes.
  void LoadCurrentIndexes(const TargetIndexes& profile, int useDefaults, const TargetIndexes& defaults);
  void SaveCurrentIndexes(TargetIndexes& profile, int useDefaults, TargetIndexes& defaults) const;

  /// The prism type that the GeoCOM protocol numbers the definition with.
  [[nodiscard]] static int ToGeoComPrismType(int prismDefine);
  /// The picture of a prism definition, normal or disabled.
  [[nodiscard]] static int GetPrismPictureId(int prismDefine, bool disabled);

  /// Reads Settings.xml into the collection; 1 when a target collection was found and read.
  int loadTargets(const QString& path);
  /// Reads the targets at start-up: a missing file gives the default targets in silence; a file that can't
  /// be read gives them too, is kept as a copy beside it ("Settings.damaged.xml") and the user is told.
  /// 1 when the file was read.
  int LoadAtStart(const QString& path, IUserPrompt* prompt);
  /// Writes the whole collection (not the indexes); false with the reason when the file can't be written.
  [[nodiscard]] bool saveTargets(const QString& path, QString* error = nullptr) const;
  /// The document that `saveTargets` writes.
  [[nodiscard]] QByteArray PrintTargets() const;
  /// Appends the generic and GeoCOM library targets, then the Zoom set.
  void AddDefaultTargets();
  void AddZoomTargets();

  [[nodiscard]] const std::vector<CTarget>& Targets() const { return m_targets; }

 private:
  std::vector<CTarget> m_targets;
  int m_backsight = 0;
  int m_foresight = 0;
  IEdmModes* m_driver = nullptr;
};

/// The prism-constant filter of the target dialogs: spaces at both ends are dropped; only digits, one ".", a
/// leading "+" or "-" and a closing "mm" are taken. An accepted text (an empty one too, as 0) gives its value
/// in millimetres; false for a refused text, or one whose digits make no finite number ("-", 309 digits),
/// leaving `millimetres` alone.
bool ParsePrismConstant(const QString& text, double* millimetres);
