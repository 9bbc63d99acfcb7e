#pragma once

/// The feature attribute library: a GIS data dictionary of feature types (a pole, a pipe) with typed
/// attributes (text, numbers with limits, pick lists, yes/no), read from a "$F" text file that the project
/// names under FILES/FEATURELIST. The values of each point are kept in one .dbf table per feature type in the
/// project folder, one record per point, found again by the point's name in field "NAME".
///
/// `CFeatureDB` holds the library and the values of the point being edited (shared by all points: the next
/// point of a type starts from them), and writes, moves or deletes the point's record when the point is
/// stored. The attribute entry grid shows and edits those values; it reaches this class only.
///
///   CFeatureDB library(prompt, entry, projectFolder, projectName);
///   if (library.Load(path)) ...
///   library.ResetPointState();                       // the store dialog opens
///   library.EditPointAttributes(false, "12", "POLE");  // its attributes button
///   library.StorePointAttributes("12");               // after the point is stored

#include <QHash>
#include <QString>

#include <map>
#include <memory>
#include <vector>

class CFeatureDB;
class IUserPrompt;
namespace xbase {
class DbfTable;
}

/// The kind of an attribute, as the library file's attribute lines give it.
enum class AttributeType : int { Numeric = 0, Text = 1, Menu = 2, Boolean = 3 };

/// How the entry grid treats an attribute.
enum class EntryMode : int {
  Optional = 0,
  Required = 1,  ///< may not be left empty
  Fixed = 2,     ///< shown, not editable; the default is stored
};

/// Shapefile shape types of a feature type's geometry; kept from the library, not used by the program.
enum class ShapeType : int { PointZ = 11, PolyLineZ = 13, PolygonZ = 15 };

struct structNUMERIC {
  double minimum = 0;
  double maximum = 0;
  int decimals = 0;
  double defaultValue = 0;
  double value = 0;  ///< the current point's value
};

struct structTEXT {
  int maxLength = 0;  ///< characters, the width of its field
  QString defaultText;
  QString value;
};

/// One entry of a pick list: an option's text, or an option's text with one of the sub-values.
struct structMENU {
  QString text;
  int isDefault = 0;
  int selected = 0;  ///< the current point's choice
};

struct structBOOL {
  int defaultValue = 0;
  int value = 0;
};

struct structATTR {
  QString name;       ///< shown in the entry grid
  QString fieldName;  ///< its field in the feature type's table
  AttributeType type = AttributeType::Text;
  EntryMode entryMode = EntryMode::Optional;
  // Only the member of the attribute's type is used.
  structNUMERIC numeric;
  structTEXT text;
  std::vector<structMENU> menu;
  structBOOL boolean;
};

struct structFEAT {
  QString name;       ///< shown in the entry grid, matched against a new point's code
  QString tableName;  ///< the table's file name in the project folder, ".dbf" added when it has none
  ShapeType shapeType = ShapeType::PointZ;
  std::vector<structATTR> attributes;
  /// Why the table name can't be used (a path, the project's own tables), or empty when it can.
  QString tableRefused;
};

/// Runs the attribute entry grid over the library for the point being edited; the grid leaves its result
/// with `CFeatureDB::SetChosenFeature`. The application gives the screen; tests give a script.
class IFeatureEntry {
 public:
  virtual ~IFeatureEntry() = default;
  virtual void RunEntryGrid(CFeatureDB& library, const QString& title) = 0;
};

/// What `CFeatureDB::SetChosenFeature` takes besides a feature type's index.
inline constexpr int kNoFeature = -1;
inline constexpr int kLeaveUnchanged = -2;

/// The largest point name that field "NAME" keeps; longer names are cut there.
inline constexpr int kAttributeNameWidth = 32;

class CFeatureDB {
 public:
  CFeatureDB(IUserPrompt& prompt, IFeatureEntry& entry, QString projectFolder, QString projectName);
  virtual ~CFeatureDB();
  CFeatureDB(const CFeatureDB&) = delete;
  CFeatureDB& operator=(const CFeatureDB&) = delete;

  /// Empties the library and reads the file; true as soon as the file could be opened, whatever it holds.
  /// Table names that can't be used are reported here, once.
  bool Load(const QString& path);
  void Clear();
  [[nodiscard]] bool IsLoaded() const { return loaded; }

  /// Forgets the feature type of the point being edited; the store dialog calls it whenever it opens.
  void ResetPointState();
  /// Prepares the current values for one point and runs the entry grid. `existing`: the point store holds
  /// a point of that name; `code`: a new point's feature code (empty for an existing point).
  void EditPointAttributes(bool existing, const QString& pointName, const QString& code);
  /// Finds the point's record in the tables, in library order, and loads its values.
  bool FindPointRecord(const QString& pointName);
  /// Writes, moves or deletes the point's record as the entry grid left the state, then resets it. True
  /// when nothing failed; every failure has been told to the user.
  bool StorePointAttributes(const QString& pointName);

  /// The entries of the grid's feature-type list: the none entry first (index -1), then every type. The
  /// returned row is the one to select; `showDefaults` says whether the grid starts with the defaults (a new
  /// point whose code names a type) or with the current values.
  struct FeatureChoice {
    std::vector<std::pair<QString, int>> entries;  ///< text and feature index
    int selectedRow = 0;
    bool showDefaults = true;
  };
  [[nodiscard]] FeatureChoice FillFeatureCombo() const;
  /// Feature type `index`, or null for -1 or an index outside the library. The grid writes the values it
  /// takes straight into its attributes.
  [[nodiscard]] structFEAT* GetFeature(int index);
  [[nodiscard]] int FeatureCount() const { return static_cast<int>(features.size()); }
  /// The grid's result: a feature type index, `kNoFeature` or `kLeaveUnchanged` (the grid was cancelled).
  void SetChosenFeature(int index) { chosenFeature = index; }

  [[nodiscard]] int PreviousFeature() const { return prevFeature; }
  [[nodiscard]] int ChosenFeature() const { return chosenFeature; }
  /// The table file of a feature type.
  [[nodiscard]] QString TablePath(int index) const;

  /// The field name made from an attribute name: upper case, blanks as "_", no leading digit, none of the
  /// characters a table field can't hold, at most 10 characters.
  [[nodiscard]] static QString MakeFieldName(const QString& name);
  /// A text as the tables keep it: 8-bit, "?" for any character above 255.
  [[nodiscard]] static QByteArray ToFieldText(const QString& text);

 private:
  /// An open table with what the last operation learned of it.
  struct TableIndex;
  enum class TableFault { None, Refused, Damaged, WriteFailed };

  void ReadLibraryLine(const QByteArray& line, bool& definitionNext, bool& readingAttributes);
  void AddAttributeLine(structFEAT& feature, const std::vector<QByteArray>& fields);
  static void MakeFieldNamesUnique(structFEAT& feature);
  void CheckTableName(structFEAT& feature) const;

  bool OpenTable(int index);
  bool CreateTable(int index);
  /// Writes the table's header and closes it; false, with `m_lastError` set, when the header was not written.
  [[nodiscard]] bool CloseTable(int index);
  bool AppendRecord(int index, const QString& pointName);
  bool UpdateRecord(int index, const QString& pointName);
  bool DeleteRecord(int index, int record);
  bool ReadFields(int index, int record);
  bool WriteFields(int index, const QString& pointName);
  /// Every field of the feature type's attributes is in its table with its type.
  [[nodiscard]] bool FieldsMatch(int index) const;
  /// Removes the records of that name from every table but the one just appended.
  bool DeleteOlderRecords(const QString& pointName, int keptFeature, int keptRecord);
  /// The table's index of names, rebuilt when the file changed since this object last saw it.
  TableIndex& IndexOf(int index);
  void TellNotStored(const QString& pointName, int index, TableFault fault);

  IUserPrompt& m_prompt;
  IFeatureEntry& m_entry;
  QString m_projectFolder;
  QString m_projectName;

  std::vector<structFEAT> features;
  bool loaded = false;
  int prevFeature = kNoFeature;
  int chosenFeature = kNoFeature;
  int recordNo = -1;
  QString lastPointName;
  QString currentCode;

  /// The open table of each feature type, during one operation only.
  std::map<int, std::unique_ptr<xbase::DbfTable>> m_tables;
  /// The names of each table file, by path: two feature types may share one table.
  std::map<QString, std::unique_ptr<TableIndex>> m_indexes;
  QString m_lastError;
};
