#pragma once

/// The setup procedures that the instrument bar's mode menu starts beyond the backsight setup: the
/// resection with its toolbar, the multi-set rounds, the room setup and the traverse, with the map picks
/// they ask for.

#include "app/main_frame.h"
#include "instruments/ui/instrument_bar.h"
#include "measure/multi_set.h"

#include <QObject>
#include <QPointer>

#include <memory>

class CQuenterlodeApp;
class CResectionToolbar;
class COccupyRoomDlg;
struct ResectionSketch;
struct Shot;

class CSetupModes : public QObject, public IMapPickTarget, public IMultiSetScreens {
  Q_OBJECT
 public:
  CSetupModes(CQuenterlodeApp& app, CMainFrame& frame, QObject* parent = nullptr);
  ~CSetupModes() override;

  void SetBar(CT2DialogBar* bar) { m_bar = bar; }

  /// The traverse definition; its pick buttons pick a closing point on the map and bring it back.
  void OpenTraverse();
  /// The resection toolbar shown in its frame mode, or hidden and the frame mode it came from restored.
  bool ShowResection(bool show);
  [[nodiscard]] CResectionToolbar* ResectionBar() const;
  /// The room setup: started afresh, handed one of its two shots, or its dialog shown again.
  void RunOccupyRoom(const Shot* shot, bool start);
  [[nodiscard]] COccupyRoomDlg* OccupyRoomDialog() const { return m_occupyRoom.get(); }
  int RunMultiSetList() override;

  int InputCallback(int code, MapObject object, MapObject item, int kind) override;

 private:
  enum class Pick { None, TraverseReference, TraverseClosingPoint, ResectionPoint };
  void StartPick(Pick pick, const QString& prompt);
  void EndPick();
  void Picked(const Pnt& point);
  void DrawResectionSketch(const ResectionSketch* sketch);
  void RestoreMeasureMode();

  CQuenterlodeApp& m_app;
  CMainFrame& m_frame;
  QPointer<CT2DialogBar> m_bar;
  Pick m_pick = Pick::None;
  int m_savedFrameMode = 0;
  std::unique_ptr<COccupyRoomDlg> m_occupyRoom;
};
