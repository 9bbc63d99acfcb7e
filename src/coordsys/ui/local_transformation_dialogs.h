#pragma once

/// The two screens of the local transformation: the parameter screen, which shows and edits the nine parameters,
/// takes the scale from the current GNSS position and re-processes the raw file, and the pairs screen, which
/// lists the control pairs with their residuals, edits and adds pairs and fits the parameters from them. Both
/// are modeless, made once and hidden when closed. What reaches the raw file is decided by two changed flags:
/// the parameters (HA and VA records) when the parameter screen closes or re-processes, the pairs (CT and RP
/// records) when the pairs screen closes.

#include "coordsys/local_transformation.h"
#include "coordsys/ui/coordsys_screens.h"
#include "ui/dialog.h"
#include "ui/direction_fields.h"

#include <functional>
#include <memory>

class CBtn;
class CEditEx;
class CGridCtrl;
class CLTPairsDlg;
class QCheckBox;
class QLabel;
class QWidget;

/// What the two screens need of the application.
class ILocalTransformHost : public ICoordSysScreens {
 public:
  [[nodiscard]] virtual CLTParamDlg& Transformation() = 0;
  [[nodiscard]] virtual bool IsReceiverActive() = 0;
  /// The latest GNSS position (WGS84 degrees, metres) when it is valid and its solution type is not 2.
  virtual bool GetLatestPosition(double& latitude, double& longitude, double& height) = 0;
  [[nodiscard]] virtual QString GetGeoidModelName() const = 0;
  // The raw file.
  virtual void WriteRawNote(const QString& note) = 0;
  virtual void WriteLocalizationParams(const LocalizationParams& params) = 0;
  virtual void WriteVerticalAdjustment(const LocalizationParams& params, const QString& geoidName) = 0;
  virtual void WriteControlPair(const ControlPair& pair) = 0;
  virtual void WriteLocalPoint(const ControlPair& pair) = 0;
  /// Processes the raw file in mode 4 and then in mode 3, clears and redraws the instrument set-up and redraws
  /// every figure.
  virtual void ReprocessRawFile() = 0;
  // The project's points.
  [[nodiscard]] virtual bool PointExists(const QString& name) = 0;
  /// The name of the nearest point of the main group within `radius` (horizontal, project units), else empty.
  [[nodiscard]] virtual QString FindNearestPoint(double northing, double easting, double radius) = 0;
  /// Lets the user pick a point on the map with `prompt` shown; `picked` gets the point, or null when the pick
  /// was given up. The caller has hidden its screen and shows it again in `picked`.
  virtual void PickPointOnMap(const QString& prompt, std::function<void(const Pnt*)> picked) = 0;
  virtual void ReturnToMainMenu() = 0;
};

/// The parameter screen.
class CLTParamScreen : public CKWDialog {
  Q_OBJECT
 public:
  explicit CLTParamScreen(ILocalTransformHost& app, QWidget* parent = nullptr);
  void SetPairsScreen(CLTPairsDlg* pairs) { m_pairs = pairs; }

  /// Takes the parameters again, enables the GNSS button with a receiver, refills the grid.
  void Refresh();
  void FillGrid();
  [[nodiscard]] CGridCtrl* Grid() const { return m_grid; }
  [[nodiscard]] bool IsChanged() const { return m_app.Transformation().IsChanged(); }

  void OnPointPairs();
  void OnScaleFromPosition();
  void OnReprocess();

 protected:
  void OnOK() override;
  void OnCancel() override;

 private:
  void CellEdited(int row, const QString& text);
  void Commit();
  /// On closing or OK: the scale note, HA and VA when anything changed.
  void CommitChanges();

  ILocalTransformHost& m_app;
  CLTPairsDlg* m_pairs = nullptr;
  CBtn* m_pairsButton;
  CBtn* m_gnssButton;
  CBtn* m_reprocessButton;
  CGridCtrl* m_grid = nullptr;
  QString m_scaleMessage;
  /// The parameters, shown again in the units in force when they change.
  CDirectionFields m_shownAgain;
};

/// The pairs screen.
class CLTPairsDlg : public CKWDialog {
  Q_OBJECT
 public:
  enum View : int { kList = 0, kEditExisting = 1, kEditNew = 2 };

  explicit CLTPairsDlg(ILocalTransformHost& app, QWidget* parent = nullptr);
  ~CLTPairsDlg() override;
  void SetParamScreen(CLTParamScreen* params) { m_params = params; }

  /// Shows the screen when it is not in sight, updates the residuals and the list; with mode 1 starts a new pair
  /// at the position given.
  void ShowPairs(int mode, double northing, double easting, double elevation);
  void FillList();
  void SetView(int view);
  [[nodiscard]] int GetView() const { return m_view; }
  [[nodiscard]] CGridCtrl* Grid() const { return m_grid; }
  [[nodiscard]] bool ArePairsChanged() const { return m_pairsChanged; }

  void OnCompute();
  void OnEditPair();
  void OnNewPair();
  void OnPickFromMap();

 protected:
  void OnOK() override;
  void OnCancel() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FitColumns();
  void NameLeft();
  /// Another pair's point: message, the name emptied and focused; true when refused.
  bool RefuseTakenName(const QString& name);
  void ValueLeft(int axis);
  void UpdateEditFields();
  void ClosePairs();
  [[nodiscard]] int UseKind() const;

  ILocalTransformHost& m_app;
  CLTParamScreen* m_params = nullptr;
  int m_view = kList;
  /// The pair being edited: an element of the pair list, or the new pair owned here until it is added.
  structPntPairs* m_editing = nullptr;
  std::unique_ptr<structPntPairs> m_newPair;
  double m_values[3] = {kUndefined, kUndefined, kUndefined};
  bool m_pairsChanged = false;
  bool m_prefill = false;

  QWidget* m_listView;
  QWidget* m_editView;
  CGridCtrl* m_grid;
  QCheckBox* m_holdScale;
  QCheckBox* m_shiftOnly;
  CEditEx* m_name;
  CEditEx* m_boxes[3];
  QCheckBox* m_useHorizontal;
  QCheckBox* m_useVertical;
  /// The measured position, shown again in the units in force when they change.
  CDirectionFields m_shownAgain;
};
