#pragma once

/// The stake line dialog: staking along a figure of the project's linework. On the station page the crew
/// sets a start station, the station and an offset, steps them by the stake manager's intervals, and
/// stakes the point there; on the line page it stakes the line itself. Either way the figure becomes a
/// temporary alignment that the guidance follows for station and offset. The figure is held by its id, so
/// a figure that is deleted, or a project that is closed, leaves the dialog without a line.

#include "platform/survey/pnt.h"
#include "ui/dialog.h"
#include "ui/direction_fields.h"

#include <memory>

class CBtn;
class CEditEx;
class CFigures;
class CSurveyUtility;
class QLabel;
class StakeObject;
class StkManager;
struct linear_info;
namespace lx {
class AlignmentQV;
}

/// What the stake line dialog asks of the program.
class IStakeLineHost {
 public:
  virtual ~IStakeLineHost() = default;
  /// The application settings written now (a changed interval is kept at once).
  virtual void SaveSettings() = 0;
  /// The guidance bar for the point at a station and offset of the line.
  virtual void StakePoint(const Pnt& point, const StakeObject& line, double station, double offset) = 0;
  /// The guidance bar for the line.
  virtual void StakeLine(const StakeObject& line) = 0;
  /// The temporary alignment of the line is about to be replaced or deleted.
  virtual void AlignmentReplaced(const lx::AlignmentQV* alignment) = 0;
  /// The select-line toolbar for the dialog, when the program has one.
  [[nodiscard]] virtual bool CanSelectLine() const = 0;
  virtual void SelectLine() = 0;
  /// Ending a stakeout no longer returns to line staking; the staked line's sketch goes.
  virtual void ClearLineReturn() = 0;
  /// Empties the map's "stakeline" segment.
  virtual void ClearStakeLine() {}
  virtual void MainMenu() = 0;
};

class CStkLineDlg : public CKWDialog {
  Q_OBJECT

 public:
  enum class Page : int { Station = 1, Line = 2 };

  CStkLineDlg(CFigures& figures, StkManager& settings, const CSurveyUtility& units, IStakeLineHost& host,
              QWidget* parent = nullptr);
  ~CStkLineDlg() override;

  /// The line to stake by its figure id (0 none), with the intervals of the stake manager; without a line
  /// and with `pick` the dialog hides and the select-line toolbar picks one.
  void SetLine(int figureId, bool pick);
  /// A line that is no figure of the project (a drawing's polyline or arc), which the dialog keeps until a
  /// figure of the project or a pick replaces it; reopening the dialog keeps it.
  void SetLine(std::unique_ptr<linear_info> line);
  /// The figure, when it still exists.
  [[nodiscard]] const linear_info* Line() const;
  [[nodiscard]] int LineId() const { return m_figureId; }
  /// The line is gone (its project closed): the dialog holds no line, and the alignment built from it goes.
  void DropLine();
  /// When the figure that the staked temporary alignment was built from is gone, the alignment goes too and
  /// the host hears of it first, so that no guidance follows a deleted line. True when it went.
  bool ForgetAlignmentOfGoneLine();

  void SetPage(Page page);
  [[nodiscard]] Page GetPage() const { return m_page; }
  [[nodiscard]] double Station() const { return m_station; }
  [[nodiscard]] double StartStation() const { return m_startStation; }
  [[nodiscard]] double Offset() const { return m_offset; }
  /// The line's description on the line page.
  [[nodiscard]] QString LineDescription() const;

  // The step buttons. Each takes a value typed before it first, and does not step while that does not read.
  void OnNextStation() { Step(m_station, m_stationInterval, 1); }
  void OnPreviousStation() { Step(m_station, m_stationInterval, -1); }
  void OnOffsetMinus() { Step(m_offset, m_offsetInterval, -1); }
  void OnOffsetPlus() { Step(m_offset, m_offsetInterval, 1); }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void Refresh();
  /// Moves `value` by `sign` times `interval` once the typed values are taken.
  void Step(double& value, const double& interval, int sign);
  /// A new temporary alignment from the figure; false when the figure gives no geometry.
  bool BuildAlignment(const linear_info& figure);
  void ReadInterval(CEditEx& field, const QString& typed, double& interval, double& setting);

  CFigures& m_figures;
  StkManager& m_settings;
  const CSurveyUtility& m_units;
  IStakeLineHost& m_host;
  /// The intervals, the offset and the stations, shown again in the units in force when they change.
  CDirectionFields m_shownAgain;
  int m_figureId = 0;
  Page m_page = Page::Station;
  double m_stationInterval = 10;
  double m_startStation = 0;
  double m_station = 0;
  double m_offsetInterval = 1;
  double m_offset = 0;
  std::unique_ptr<lx::AlignmentQV> m_alignment;
  std::unique_ptr<linear_info> m_ownLine;  ///< The line given by itself; used while no figure id is set.

  QWidget* m_stationPage = nullptr;
  QWidget* m_linePage = nullptr;
  CEditEx* m_startField = nullptr;
  CEditEx* m_stationField = nullptr;
  CEditEx* m_stationIntervalField = nullptr;
  CEditEx* m_offsetField = nullptr;
  CEditEx* m_offsetIntervalField = nullptr;
  CBtn* m_stationPageButton = nullptr;
  CBtn* m_linePageButton = nullptr;
  CBtn* m_selectLine = nullptr;
  QLabel* m_description = nullptr;
};

/// The description of a figure: its label (or its number) and the names of its first vertices.
[[nodiscard]] QString FigureDescription(const linear_info* figure);
