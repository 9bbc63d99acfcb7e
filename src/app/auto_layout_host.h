#pragma once

/// The automatic layout as the program runs it: the one engine, its progress window, its questions, the
/// point-on-wall and pipe dialogs and the line they may pick, over the application and its frame. The
/// application makes it on first use and keeps it for the run.

#include "platform/widgets/progress_window.h"
#include "stakeout/auto_locator.h"
#include "stakeout/ui/auto_layout_dialogs.h"

#include <QPointer>

#include <memory>

class CQuenterlodeApp;
struct segment_pnt;

/// The segment that starts at `vertex` as a picked line; none when the vertex begins no segment.
[[nodiscard]] std::optional<PickedLine> PickedLineAt(const segment_pnt& vertex, bool drawing);

class CAutoLayoutHost : public IAutoLocatorHost, public IAutoLocDialogHost {
 public:
  explicit CAutoLayoutHost(CQuenterlodeApp& app);
  ~CAutoLayoutHost() override;
  CAutoLayoutHost(const CAutoLayoutHost&) = delete;
  CAutoLayoutHost& operator=(const CAutoLayoutHost&) = delete;

  [[nodiscard]] CAutoLocator& Engine() { return *m_engine; }
  /// The project closes: the dialogs go from the screen and forget their lines, which were the project's.
  void ForgetProject();
  /// The dialogs while they exist, for the tests of the running program.
  [[nodiscard]] CAutoLocWallDlg* WallDialog() const { return m_wall; }
  [[nodiscard]] CAutoLocPipeDlg* PipeDialog() const { return m_pipe; }
  [[nodiscard]] CProgressWnd* ProgressWindow() const { return m_progress; }

  /// Marks on the map the stored points the layout line names: the pipe's two ends in stake mode 5, the
  /// wall's two stored points in stake mode 4; none in the other modes or while auto-location is off.
  void RefreshMarks();

  // IAutoLocatorHost
  void PlaySoundEvent(int event) override;
  void ShowShot(const Shot& shot) override;
  void OnMeasurementResult(const Shot* shot, const QString& errorText) override;
  void ShowProgress() override;
  void SetProgressStep(const QString& title, const QString& text) override;
  void SetProgressText(const QString& text) override;
  void HideProgress() override;
  bool PeekAndPump() override;
  bool AskTryAgain(const QString& question) override;
  bool EditTargetHeights(CTH_Data& record) override;
  [[nodiscard]] bool IsLogAutoLocator() const override;
  [[nodiscard]] QString ProjectFolder() const override;
  void SetDesignPoint(const Pnt& design) override;
  void RunEnded(int result) override;
  void RedrawMap() override;
  void ShowWallDialog(CAutoLocPipeData& line, const Pnt* design, const std::optional<PickedLine>& picked) override;
  void ShowPipeDialog(CAutoLocPipeData& line, const Pnt* design, const std::optional<PickedLine>& picked) override;

  // IAutoLocDialogHost
  [[nodiscard]] const IPointLookup& Points() const override;
  [[nodiscard]] std::optional<PickedSegmentInfo> ResolveLine(const PickedLine& line) const override;
  [[nodiscard]] SegmentLookup Segments() const override;
  void PickLine(bool pipe) override;

 private:
  [[nodiscard]] QWidget* Window() const;

  CQuenterlodeApp& m_app;
  std::unique_ptr<CAutoLocator> m_engine;
  QPointer<CProgressWnd> m_progress;
  QPointer<CAutoLocWallDlg> m_wall;
  QPointer<CAutoLocPipeDlg> m_pipe;
};
