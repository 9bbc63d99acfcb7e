#pragma once

/// What the connected receiver reports about itself (hardware, versions, serial number, batteries,
/// options), each text beside the label that the receiver model gives it; a text whose label is empty is
/// not shown for that model. The receiver is asked once when the dialog opens, and the grid is filled two
/// seconds later from the published snapshot.

#include "gnss/core/gnss_data.h"
#include "ui/dialog.h"

class CGridCtrl;
class QTimer;
struct structG2Model;

/// What the dialog reads of the GNSS manager.
class ISensorInfoSource {
 public:
  virtual ~ISensorInfoSource() = default;
  /// Asks the receiver for its information; the driver fills the snapshot's hardware record later.
  virtual void QueryReceiverInfo() = 0;
  virtual bool GetLatestData(G2Data& data) = 0;
  /// The working profile's receiver model.
  [[nodiscard]] virtual const structG2Model& Model() = 0;
};

class CGPSDlgInfo : public CKWDialog {
  Q_OBJECT
 public:
  /// The wait for the receiver's answer before the one fill, ms of program time.
  static constexpr int kAnswerWaitMs = 2000;

  explicit CGPSDlgInfo(ISensorInfoSource& source, QWidget* parent = nullptr);
  ~CGPSDlgInfo() override;

  /// Fills the grid from the snapshot: the end of the wait.
  void Fill();
  [[nodiscard]] CGridCtrl* Grid() const { return m_grid; }
  [[nodiscard]] QTimer* WaitTimer() const { return m_wait; }

 protected:
  void OnInitDialog() override;

 private:
  void SetValue(int row, const QString& text);
  void EndWaitCursor();

  ISensorInfoSource& m_source;
  CGridCtrl* m_grid = nullptr;
  QTimer* m_wait = nullptr;
  G2Data m_data;
  bool m_firstFill = true;
  bool m_waitCursor = false;
};
