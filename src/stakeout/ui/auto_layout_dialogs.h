#pragma once

/// The screens of the automatic layout: how a point on a wall is defined (the design point and a wall that
/// the instrument measures, that two stored points give or that a picked line gives), how a pipe through a
/// wall is defined (its axis from two stored points or a picked line, and where the first shot aims), and the
/// name and description under which the laid-out point is stored. The two definition dialogs are modeless,
/// fill the engine's layout line and start its run; Cancel abandons the run.

#include "platform/survey/pnt.h"
#include "stakeout/auto_locator.h"
#include "ui/dialog.h"

#include <array>
#include <optional>

class CBtn;
class CEditEx;
class CForm;
class CSvPnts;
class IPointLookup;
class QLabel;

/// A picked segment as the project holds it now: its owner figure's type, the segment's kind (the kind stored
/// on the following vertex), and both vertices.
struct PickedSegmentInfo {
  int figureType = 0;
  bool hasNext = false;
  int nextKind = 0;
  QString firstName, nextName;
  Pnt first, next;
  int segmentKey = -1;
};

/// What the two definition dialogs need of the program.
class IAutoLocDialogHost {
 public:
  virtual ~IAutoLocDialogHost() = default;
  [[nodiscard]] virtual const IPointLookup& Points() const = 0;
  /// The picked vertex and the one after it; nothing when the figure or the vertex has gone since the pick.
  [[nodiscard]] virtual std::optional<PickedSegmentInfo> ResolveLine(const PickedLine& line) const = 0;
  /// How the layout line names its picked segment.
  [[nodiscard]] virtual SegmentLookup Segments() const = 0;
  /// The staking sketch goes and the line selection bar asks for a line; the answer comes back through the
  /// dialog's `SetLine`. `pipe` tells which dialog asks.
  virtual void PickLine(bool pipe) = 0;
};

/// The two definition dialogs' shared part: the layout line record, two point-name fields, the mode
/// buttons and the picked line.
class CAutoLocLineDlg : public CKWDialog {
  Q_OBJECT

 public:
  /// Control ids, as the help pages name them.
  enum Control : int {
    kFirstPoint = 744,
    kSecondPoint = 747,
    kDesignPoint = 772,
    kModeButton1 = 1157,
    kModeButton2 = 1158,
    kModeButton3 = 1159,
    kAimMiddle = 1153,
    kPickLine = 1151,
  };

  /// Takes a picked line, or refuses it with a message; then refreshes and shows the dialog.
  void SetLine(const std::optional<PickedLine>& picked);
  [[nodiscard]] int GetMode() const { return m_mode; }
  [[nodiscard]] const std::optional<PickedLine>& Picked() const { return m_picked; }
  /// Forgets the picked line: none is picked until the user picks one again.
  void ResetLine();
  [[nodiscard]] CEditEx* FirstPointField() const { return m_first; }
  [[nodiscard]] CEditEx* SecondPointField() const { return m_second; }
  [[nodiscard]] CBtn* PickLineButton() const { return m_pickLine; }
  [[nodiscard]] QLabel* LineDescription() const { return m_description; }
  /// The mode or aim button of that control id; null when the dialog has none.
  [[nodiscard]] CBtn* Button(int id) const;

 protected:
  CAutoLocLineDlg(CAutoLocator* engine, IAutoLocDialogHost& host, bool pipe, QWidget* parent);
  /// The line mode of this dialog (wall 2, pipe 3), the two-point mode (wall 1, pipe 2).
  [[nodiscard]] int LineMode() const { return m_pipe ? 3 : 2; }
  [[nodiscard]] int PointsMode() const { return m_pipe ? 2 : 1; }
  /// Builds the rows: a dialog's own rows first, then the shared ones.
  void BuildRows(CForm* form);
  virtual void Refresh();
  /// The point's coordinates by name; nothing when it is not stored.
  [[nodiscard]] std::optional<Pnt> Stored(const QString& name) const;
  /// The picked segment as it stands now; a segment that has gone since is forgotten.
  [[nodiscard]] std::optional<PickedSegmentInfo> CurrentLine();
  /// Tells a refusal with the dialog's message title.
  void Refuse(const QString& message, const QString& title);
  void SetMode(int mode);

  CAutoLocator* m_engine;
  IAutoLocDialogHost& m_host;
  bool m_pipe;
  CAutoLocPipeData* m_record = nullptr;
  int m_mode = 0;
  std::optional<PickedLine> m_picked;
  CForm* m_form = nullptr;
  CEditEx* m_first = nullptr;
  CEditEx* m_second = nullptr;
  CBtn* m_pickLine = nullptr;
  QLabel* m_description = nullptr;
  QLabel* m_modeLabel = nullptr;
  QWidget* m_modeRow = nullptr;
  std::vector<CBtn*> m_modeButtons;  ///< in the order of the modes
  bool m_initialised = false;
};

class CAutoLocWallDlg : public CAutoLocLineDlg {
  Q_OBJECT

 public:
  CAutoLocWallDlg(CAutoLocator* engine, IAutoLocDialogHost& host, QWidget* parent = nullptr);
  /// The record to fill; with a point, its name becomes the design point's.
  void SetData(CAutoLocPipeData* record, const Pnt* design);
  [[nodiscard]] CEditEx* DesignField() const { return m_design; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void Refresh() override;

 private:
  CEditEx* m_design = nullptr;
  QString m_designName;
};

class CAutoLocPipeDlg : public CAutoLocLineDlg {
  Q_OBJECT

 public:
  CAutoLocPipeDlg(CAutoLocator* engine, IAutoLocDialogHost& host, QWidget* parent = nullptr);
  /// The record to fill; with a point, it becomes the first pipe point, the second is emptied and the mode
  /// becomes two points.
  void SetData(CAutoLocPipeData* record, const Pnt* design);
  /// 1 aims the first shot at the middle of the pipe, 0 shoots where the instrument points.
  [[nodiscard]] int GetAimChoice() const { return m_aim; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void Refresh() override;

 private:
  void SetAim(int aim);
  int m_aim = 0;
  QString m_pendingFirst;  ///< the first point's name given before the fields exist
  std::array<CBtn*, 2> m_aimButtons{};
  QLabel* m_aimLabel = nullptr;
};

/// The name and description of a laid-out point on a wall (kind 0) or through a pipe (kind 1).
class CAutoLocResultsDlg : public CKWDialog {
  Q_OBJECT

 public:
  enum Kind : int { kWall = 0, kPipe = 1 };
  /// `design` is the stake bar's design point, `nextName` the measurement's next point name.
  CAutoLocResultsDlg(CSvPnts& store, const Pnt& design, const QString& nextName, QWidget* parent = nullptr);
  /// The engine's layout line and its remembered description of that kind.
  void SetResults(CAutoLocator* engine, int kind);
  /// After OK: the name, the description and 1 when an existing point of that name may be replaced.
  void GetResults(QString& name, QString& description, int& overwrite) const;

  [[nodiscard]] CEditEx* NameField() const { return m_name; }
  [[nodiscard]] CEditEx* DescriptionField() const { return m_descriptionField; }
  [[nodiscard]] QLabel* FirstLine() const { return m_laidOut[0]; }
  [[nodiscard]] QLabel* SecondLine() const { return m_laidOut[1]; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  CSvPnts& m_store;
  Pnt m_designPnt;
  QString m_nextName;
  const CAutoLocPipeData* m_record = nullptr;
  int m_kind = kWall;
  QString m_pointName;
  QString m_description;
  int m_overwrite = 0;
  CEditEx* m_name = nullptr;
  CEditEx* m_descriptionField = nullptr;
  std::array<QLabel*, 2> m_laidOut{};
};
