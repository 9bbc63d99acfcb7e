#pragma once

/// The program's handle on one coordinate system of the coordinate-system library. Most users only need the
/// name: construct, `SetName`, `IsValid`. While a user-defined system is being built, imported, checked or saved
/// the object also owns copies of its three definition records.
///
/// A name that cannot be located counts as user-defined, so that deleting such a name succeeds.

#include "coordsys/coordsys_library.h"
#include "coordsys/definition_records.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

struct DefinitionFields;

class CGeoCoordSys {
 public:
  CGeoCoordSys();
  virtual ~CGeoCoordSys();
  /// A new, empty object; nothing of this one is copied.
  [[nodiscard]] virtual std::unique_ptr<CGeoCoordSys> CreateNew() const;

  /// The key name of the held system definition when there is one, else the stored name.
  [[nodiscard]] QString GetName() const;
  int SetName(const QString& name);
  /// Points the library at `folder`, or at the program folder's "mapping" when it is empty; the dictionaries
  /// that are missing there are created empty and all three made writable. Returns the folder set before.
  QString SetDictionaryFolder(const QString& folder);

  [[nodiscard]] bool IsValid();
  [[nodiscard]] std::shared_ptr<const coordsys::LocatedSystem> LocateParameters(const QString& name);
  bool GetReferenceNames(QString& description, QString& datum, QString& ellipsoid);
  /// Description, datum name and ellipsoid name, one a line; empty when the system cannot be located.
  [[nodiscard]] QString GetSummary();
  [[nodiscard]] QString GetDescription();
  /// -1 when the system cannot be located.
  [[nodiscard]] int GetProjectionCode();
  [[nodiscard]] int GetDatumMethodCode();
  [[nodiscard]] bool IsSotmProjection();
  /// False when the located system has a projection parameter its record cannot hold, so that a copy of it
  /// would convert otherwise; true for user-defined systems.
  [[nodiscard]] bool RecordHoldsProjection();
  [[nodiscard]] bool IsUserDefined();
  static int FlushCache();

  // Projection and datum-method tables.
  static bool GetProjectionName(int code, QString& name);
  static bool GetProjectionKeyName(int code, QString& keyName);
  static int GetDatumMethodName(int code, QString& name);
  static bool IsSupportedProjection(int code);
  static bool IsSupportedDatumMethod(int code);
  /// Field ids the details editor points at when a check fails.
  enum FieldId : int { kKeyNameField = 11, kDescriptionField = 13 };
  /// Replaces the records by the defaults of a new user-defined system named `keyName`; false with the reason
  /// (and the field to point at) when the name or the description is refused.
  bool InitUserDefinition(const QString& keyName, const QString& description, QString* error = nullptr,
                          int* errorField = nullptr);

  // Definitions from detail fields; angles arrive in radians.
  bool SetProjectionParameters(int code, const std::vector<int>& ids, const std::vector<double>& values);
  bool SetDatumParameters(int method, const std::vector<int>& ids, const std::vector<double>& values);
  bool SetEllipsoidParameters(const std::vector<int>& ids, const std::vector<double>& values);

  // Detail fields (definition_fields.cpp); the object serves only to locate `source`.
  /// The projection fields of `code`, values from `source` when it locates; 1.
  int GetProjectionFields(CGeoCoordSys* source, int code, DefinitionFields& fields);
  /// The datum fields of `method`; 0 for methods 16, 21, 23, 25 to 28 and above 29.
  int GetDatumFields(CGeoCoordSys* source, int method, DefinitionFields& fields);
  int GetEllipsoidFields(CGeoCoordSys* source, DefinitionFields& fields);
  /// The codes a new or copied definition may use, in the order offered, with their names.
  static int GetSupportedProjections(std::vector<int>& codes, QStringList& names);
  static int GetSupportedDatumMethods(std::vector<int>& codes, QStringList& names);

  // Checking, saving and deleting.
  bool CheckDefinition(std::vector<int>& fieldIds, QStringList& messages);
  static bool GetCheckCodeField(int checkCode, int& fieldId);
  int CheckDatumParameters(int method, std::vector<int>& fieldIds);
  int CheckEllipsoidParameters(std::vector<int>& fieldIds);
  /// Stores the three records; after a failure the dictionaries hold what they held before.
  bool SaveUserDefinition(QString* error = nullptr);
  bool DeleteUserDefinition(QString* error = nullptr);

  // The record form of .csmap files.
  /// Writes the system of the stored name in the current layout; 1 when written, 0 when nothing was.
  int WriteDefinitionRecord(QIODevice& file);
  /// Reads one whole record (layout 0 current, 1 old) into the object; 1 when read, 0 otherwise.
  int ReadDefinitionRecord(QIODevice& file, int layout);

  [[nodiscard]] const coordsys::CsDef* SystemRecord() const { return m_cs.get(); }
  [[nodiscard]] const coordsys::DtDef* DatumRecord() const { return m_dt.get(); }
  [[nodiscard]] const coordsys::ElDef* EllipsoidRecord() const { return m_el.get(); }

 private:
  void EnsureFolder();
  std::shared_ptr<const coordsys::LocatedSystem> Locate();

  QString m_folder;
  QString m_name;
  std::unique_ptr<coordsys::CsDef> m_cs;
  std::unique_ptr<coordsys::DtDef> m_dt;
  std::unique_ptr<coordsys::ElDef> m_el;
};
