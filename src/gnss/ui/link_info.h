#pragma once

/// The live state of one correction link as a read-only grid of label and value: the correction stream and
/// reference station of an ordinary link with its radio, the status and subscription of an L-band service,
/// or the status of a receiver's correction service. Each tick first asks the driver for fresh status and
/// then shows what the manager's published record holds; the rows are chosen once, at the first valid
/// record, and only their values change after that.

#include "gnss/core/gnss_data.h"
#include "ui/dialog.h"

#include <cstdint>
#include <functional>
#include <vector>

class CGridCtrl;
class CSurveyUtility;
class QTimer;

/// What the dialog needs of the GNSS manager, its driver and the working profile.
class ILinkInfoSource {
 public:
  virtual ~ILinkInfoSource() = default;
  /// The manager's published record; false when there is none.
  virtual bool GetLatestData(G2Data& data) = 0;
  /// The driver's link-information mask (`LinkInfoBits`); 0 without a driver.
  [[nodiscard]] virtual int LinkInfoMask() = 0;
  /// Asks the driver for fresh status of the link kind: the L-band status for 32, the service status for
  /// 2048, the link status otherwise. The answer arrives later through the driver's parser.
  virtual void QueryStatus(int linkKind) = 0;
  /// The working profile's receiver model code and its `OmniStarMode`.
  [[nodiscard]] virtual std::uint32_t ModelCode() = 0;
  [[nodiscard]] virtual int OmniStarMode() = 0;
  [[nodiscard]] virtual CSurveyUtility& Units() = 0;
};

class CGPSDlgLinkInfo : public CKWDialog {
  Q_OBJECT
 public:
  static constexpr int kFirstTickMs = 250;
  static constexpr int kTickMs = 1000;

  explicit CGPSDlgLinkInfo(ILinkInfoSource& source, QWidget* parent = nullptr);

  /// Shows the link of `linkKind`: 32 the OmniSTAR L-band, 512 an L-band, 2048 a receiver's correction
  /// service, any other value an ordinary link.
  int DoModal(int linkKind);
  using CKWDialog::DoModal;

  /// One tick: asks the driver, then shows the published record.
  void Refresh();
  [[nodiscard]] CGridCtrl* Grid() const { return m_grid; }
  [[nodiscard]] QTimer* Timer() const { return m_timer; }
  /// How many value cells have been written, for the tests of unchanged data.
  [[nodiscard]] int CellWrites() const { return m_writes; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  /// One row: its label, whether it heads a group, whether an empty value shows the no-value text, and its
  /// value in the record.
  struct Row {
    QString label;
    bool header = false;
    bool noValue = false;
    QString value;
  };
  [[nodiscard]] std::vector<Row> Rows(const G2Data& data) const;
  [[nodiscard]] std::vector<Row> LinkRows(const G2Data& data) const;
  [[nodiscard]] std::vector<Row> LBandRows(const G2Data& data) const;
  [[nodiscard]] std::vector<Row> ServiceRows(const G2Data& data) const;
  void SetCell(int row, const QString& text, bool noValue);

  ILinkInfoSource& m_source;
  G2Data m_data;
  CGridCtrl* m_grid = nullptr;
  QTimer* m_timer = nullptr;
  bool m_firstFill = true;
  int m_linkKind = 0;
  // What decides the rows, read at the first fill.
  int m_mask = 0;
  std::uint32_t m_make = 0;
  bool m_hpService = false;
  int m_writes = 0;
};
