#pragma once

/// The mountpoint choice of a running NTRIP client link: the caster's source table fetched by the
/// receiver's driver, one row per mountpoint with every field of its record, the stored mountpoint
/// preselected; after the choice the correction format and whether the receiver's position goes to the
/// caster are confirmed, the choice is stored in the working profile and the driver connects to it.

#include "gnss/core/gnss_config.h"
#include "gnss/core/gnss_lists.h"
#include "ui/dialog.h"

#include <QByteArray>
#include <QString>

class CComboEx;
class CGridCtrl;
class CSurveyUtility;
class G2;
class QLabel;

/// What the dialog needs of the GNSS manager and its driver.
class IMountpointSource {
 public:
  virtual ~IMountpointSource() = default;
  /// The driver may fetch the table in two ways and lets the user choose.
  virtual bool OffersSourceTableChoice() = 0;
  /// Fetches the source table behind the wait window (`answer` the user's choice, 1 without one); false
  /// after the driver reported the error.
  virtual bool FetchSourceTable(int answer) = 0;
  [[nodiscard]] virtual const G2DataNTRIPSourcetable& SourceTable() = 0;
  [[nodiscard]] virtual const structProfileG2& Profile() = 0;
  /// The correction formats the receiver model accepts.
  [[nodiscard]] virtual GnssChoiceList Formats() = 0;
  /// With `sendPosition` 1 the receiver must have a position; false after the user was told.
  virtual bool RequireFix(int sendPosition) = 0;
  /// Stores the choice in the working profile and writes the settings.
  virtual void StoreMountpoint(const QByteArray& name, int format, int sendPosition) = 0;
  /// Connects the stored mountpoint behind the wait window; false after the driver reported the error.
  virtual bool ConnectMountpoint() = 0;
  [[nodiscard]] virtual CSurveyUtility& Units() = 0;
};

/// The source over the program's GNSS manager and its current driver.
class G2MountpointSource : public IMountpointSource {
 public:
  G2MountpointSource(G2& manager, CSurveyUtility& units) : m_manager(manager), m_units(units) {}
  bool OffersSourceTableChoice() override;
  bool FetchSourceTable(int answer) override;
  const G2DataNTRIPSourcetable& SourceTable() override;
  const structProfileG2& Profile() override;
  GnssChoiceList Formats() override;
  bool RequireFix(int sendPosition) override;
  void StoreMountpoint(const QByteArray& name, int format, int sendPosition) override;
  bool ConnectMountpoint() override;
  CSurveyUtility& Units() override { return m_units; }

 private:
  G2& m_manager;
  CSurveyUtility& m_units;
  G2DataNTRIPSourcetable m_empty;
};

/// The longest mountpoint name the profile holds.
inline constexpr int kMountpointNameLength = 101;
/// A mountpoint name that may go into requests and receiver commands: at most 101 characters, no control
/// character and no double quote.
[[nodiscard]] bool IsUsableMountpointName(const QString& name);
/// The text of a source-table cell (column 0 to 17) as the grid shows it.
[[nodiscard]] QString MountpointCell(const G2DataNTRIPMountpoint& record, int column, CSurveyUtility& units);

class CGPSDlgNTRIP : public CKWDialog {
  Q_OBJECT
 public:
  static constexpr int kColumns = 18;

  explicit CGPSDlgNTRIP(IMountpointSource& source, QWidget* parent = nullptr);
  ~CGPSDlgNTRIP() override;

  /// 0 while the grid is shown, 1 while the choice is confirmed.
  [[nodiscard]] int Step() const { return m_step; }
  [[nodiscard]] CGridCtrl* Grid() const { return m_grid; }
  [[nodiscard]] CComboEx* FormatList() const { return m_format; }
  [[nodiscard]] CComboEx* SendPositionList() const { return m_send; }
  [[nodiscard]] QLabel* Question() const { return m_question; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  bool FetchSourceTable();
  void FillGrid();
  void ShowConfirmation(const G2DataNTRIPMountpoint& record);
  /// True when the mountpoint was connected.
  bool ConnectMountpoint(const QString& name, int format, int sendPosition);

  IMountpointSource& m_source;
  int m_step = 0;
  const G2DataNTRIPMountpoint* m_chosen = nullptr;
  CGridCtrl* m_grid = nullptr;
  CComboEx* m_format = nullptr;
  CComboEx* m_send = nullptr;
  QLabel* m_question = nullptr;
  QLabel* m_formatLabel = nullptr;
  QLabel* m_sendLabel = nullptr;
};
