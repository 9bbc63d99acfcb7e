#pragma once

/// The setup procedures that the instrument bar's mode menu starts beyond the backsight setup: the
/// resection, the multi-set rounds, the room setup and the traverse, with the map picks they ask for.

#include "app/main_frame.h"

#include <QObject>

class CQuenterlodeApp;

class CSetupModes : public QObject, public IMapPickTarget {
  Q_OBJECT
 public:
  CSetupModes(CQuenterlodeApp& app, CMainFrame& frame, QObject* parent = nullptr);
  ~CSetupModes() override;

  /// The traverse definition; its pick buttons pick a closing point on the map and bring it back.
  void OpenTraverse();

  int InputCallback(int code, MapObject object, MapObject item, int kind) override;

 private:
  enum class Pick { None, TraverseReference, TraverseClosingPoint };
  void StartPick(Pick pick, const QString& prompt);
  void EndPick();
  void Picked(const Pnt& point);

  CQuenterlodeApp& m_app;
  CMainFrame& m_frame;
  Pick m_pick = Pick::None;
};
