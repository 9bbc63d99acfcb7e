#pragma once

/// The trilateration tool: the crew names known points and gives the horizontal distance to each, typed or
/// measured with the laser, and the tool finds where they stand. With more distances than needed it fits
/// them by least squares and shows each one's residual; the position is stored as a new point. It stays
/// beside the map while the distances are taken.

#include "cogo/trilateration.h"
#include "measure/survey_controller.h"
#include "ui/dialog.h"

#include <functional>

class CBtn;
class CEditEx;
class CGridCtrl;
class CStaticEx;
class CSurveyUtility;
class CTDSRaw;
class T2;
struct TscStat;

/// Store-dialog options of the position: a measured point under the proposed name, without its height.
inline constexpr int kTrilaterationStoreFlags = 0x31;

/// What the tool works with; any pointer may be null.
struct TrilaterationServices {
  const CSurveyUtility* utility = nullptr;
  const TscStat* state = nullptr;  ///< the scale factor
  T2* driver = nullptr;            ///< the laser that measures a distance
  CTDSRaw* raw = nullptr;
  /// The store-point dialog for the position, which stores it with the raw records that `writeRecords` writes,
  /// or not at all when they are refused; true when it was stored.
  std::function<bool(Pnt& point, const std::function<bool(const Pnt& stored)>& writeRecords)> storePoint;
  /// The name proposed for the position.
  std::function<QString()> nextPointName;
};

class CTrilaterationDlg : public CKWDialog, public IModelessTool {
  Q_OBJECT
 public:
  explicit CTrilaterationDlg(TrilaterationServices services, QWidget* parent = nullptr);
  ~CTrilaterationDlg() override;

  void ShowAndStart() override;
  void ForgetPoints() override { Clear(); }

  /// Adds the named stored point with a horizontal ground distance (display unit); false, with the reason
  /// told, when the point is not stored or the distance is not above zero.
  bool AddDistance(const QString& name, double distance);
  /// Computes the position from the distances given so far and shows it; false, with the reason told, when
  /// there is none.
  bool Compute();
  /// Empties the list.
  void Clear();

  [[nodiscard]] const TrilaterationResult& Result() const { return m_result; }
  [[nodiscard]] CEditEx* NameEdit() const { return m_name; }
  [[nodiscard]] CEditEx* DistanceEdit() const { return m_distance; }
  [[nodiscard]] CBtn* AddButton() const { return m_add; }
  [[nodiscard]] CBtn* MeasureButton() const { return m_measure; }
  [[nodiscard]] CBtn* RemoveButton() const { return m_remove; }
  [[nodiscard]] CGridCtrl* Grid() const { return m_grid; }
  [[nodiscard]] CStaticEx* Position() const { return m_position; }

 protected:
  void OnOK() override;
  void OnExtra() override;
  void OnCancel() override;

 private:
  struct Entry {
    QString name;
    double distance;  ///< ground, display unit
  };
  void OnAdd();
  void OnMeasure();
  void OnRemove();
  void Fill();
  void Tell(const QString& message);
  [[nodiscard]] double Scale() const;

  TrilaterationServices m_services;
  std::vector<Entry> m_entries;
  TrilaterationResult m_result;
  CEditEx* m_name;
  CEditEx* m_distance;
  CBtn* m_measure;
  CBtn* m_add;
  CBtn* m_remove;
  CGridCtrl* m_grid;
  CStaticEx* m_position;
};
