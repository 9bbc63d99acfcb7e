#pragma once

/// Shows and edits one coordinate-system definition: key name, description and the ellipsoid, datum and
/// projection fields in an option tree. The list of systems opens it to create, edit or copy a user-defined
/// system; the selection dialog and the calculator open it read-only. On OK an editable dialog builds a new
/// user definition, has the library check it, stores it, rewrites the backup file and hands the new system to
/// the caller (`GetResult`).
///
///   CGeocsDetailsDlg details(app, this);
///   details.SetCoordSys(&system, false);
///   if (details.DoModal() == IdOk) std::unique_ptr<CGeoCoordSys> edited = details.TakeResult();

#include "coordsys/definition_fields.h"
#include "coordsys/geo_coord_sys.h"
#include "coordsys/ui/coordsys_screens.h"
#include "ui/dialog.h"
#include "ui/option_tree.h"

#include <memory>
#include <vector>

class CEditEx;
class COptionTreeItemComboBox;
class COptionTreeItemEdit;

class CGeocsDetailsDlg : public CKWDialog, public IOptionTreeTarget {
  Q_OBJECT
 public:
  explicit CGeocsDetailsDlg(ICoordSysScreens& app, QWidget* parent = nullptr);
  ~CGeocsDetailsDlg() override;

  /// Null leaves the dialog in new mode. Otherwise `system` (which must outlive the dialog) is the source: its
  /// codes, key name and description fill the dialog, read-only with `view`.
  void SetCoordSys(CGeoCoordSys* system, bool view);
  /// A predefined system is copied into a new user-defined one; set before the dialog runs.
  void SetCopy(bool copy) { m_copy = copy; }
  /// True unless the dialog only shows a predefined (or missing) system.
  [[nodiscard]] bool IsEditable();
  /// The definition stored at OK, or null; the caller owns it from then on.
  [[nodiscard]] std::unique_ptr<CGeoCoordSys> TakeResult() { return std::move(m_result); }
  [[nodiscard]] CGeoCoordSys* GetResult() const { return m_result.get(); }

  [[nodiscard]] COptionTree* Tree() const { return m_tree; }
  [[nodiscard]] int ProjectionCode() const { return m_projection; }
  [[nodiscard]] int DatumMethodCode() const { return m_datumMethod; }

  /// Checks the choices and that every field has a value, in the order projection, datum, ellipsoid: false
  /// with the reason and the field to point at.
  bool Validate(QString& error, int& fieldId) const;
  /// Builds the result from the key name, description and fields and has the library check it; on failure
  /// there is no result.
  bool BuildDefinition(QString& error, int& fieldId);
  /// Points the user at the place of an error: a box, a group, a choice or a field.
  void FocusField(int fieldId);

  long OnOptionTreeNotify(int code, COptionTreeItem* item) override;

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  /// A field with the tree row that shows it.
  struct FieldRow {
    std::unique_ptr<CGeocsField> field;
    COptionTreeItemEdit* item = nullptr;
  };
  using FieldRows = std::vector<FieldRow>;
  /// Field ids the library reports for a whole group or for a choice.
  enum PlaceId : int {
    kProjectionChoiceField = 17,
    kProjectionGroupField = 53,
    kDatumGroupField = 113,
    kDatumChoiceField = 114,
    kEllipsoidGroupField = 207,
  };

  void BuildTree();
  void RebuildProjection(bool building);
  void RebuildDatum(bool building);
  static void CreateFields(FieldRows& rows, const DefinitionFields& fields);
  void AddFieldItems(FieldRows& rows, COptionTreeItem* group);
  void AddEllipsoidItems();
  COptionTreeItemComboBox* AddComboItem(COptionTreeItem* group, const QString& label, const std::vector<int>& codes,
                                        const QStringList& names, int code);
  void AddViewItem(COptionTreeItem* group, const QString& label, const QString& value);
  [[nodiscard]] FieldRow* FindRow(const COptionTreeItem* item);
  [[nodiscard]] FieldRow* FindRow(int fieldId);
  static void CollectValues(const FieldRows& rows, std::vector<int>& ids, std::vector<double>& values);
  void FocusItem(COptionTreeItem* item);
  void FocusGroup(COptionTreeItem* group);
  bool ConfirmReplace();

  ICoordSysScreens& m_app;
  COptionTree* m_tree;
  COptionTreeItem* m_ellipsoidGroup = nullptr;
  COptionTreeItem* m_datumGroup = nullptr;
  COptionTreeItem* m_projectionGroup = nullptr;
  COptionTreeItemComboBox* m_datumChoice = nullptr;
  COptionTreeItemComboBox* m_projectionChoice = nullptr;
  int m_datumMethod = -1;
  int m_projection = -1;
  bool m_view = false;
  bool m_copy = false;
  CGeoCoordSys* m_source = nullptr;
  std::unique_ptr<CGeoCoordSys> m_result;
  CEditEx* m_keyNameBox;
  CEditEx* m_descriptionBox;
  FieldRows m_projectionFields, m_datumFields, m_ellipsoidFields;
  QString m_keyName, m_description;
};
