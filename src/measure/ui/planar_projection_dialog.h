#pragma once

/// The plane of the planar-projection mode: the vertical wall through two stored points A and B, named or
/// picked on the map. While a pick is asked for, the map shows the present plane as a dashed line.

#include "ui/dialog.h"

#include "platform/survey/pnt.h"

class CBtn;
class CEditEx;
class CSurveyUtility;

/// The map's construction lines as the plane dialog draws them.
class IPlaneMap {
 public:
  virtual ~IPlaneMap() = default;
  /// Empties every construction line and redraws the map.
  virtual void ClearConstructionLines() = 0;
  /// A dashed construction line from `a` to `b`.
  virtual void DrawDashedLine(const Pnt& a, const Pnt& b) = 0;
};

class CPlanarProjDlg : public CKWDialog {
  Q_OBJECT
 public:
  /// Works on the survey state's plane points; `map` may be null.
  CPlanarProjDlg(Pnt& pointA, Pnt& pointB, const CSurveyUtility& utility, IPlaneMap* map, QWidget* parent = nullptr);
  ~CPlanarProjDlg() override;

  /// Ends the modal run with these for the two pick buttons.
  static constexpr int kPickA = 3;
  static constexpr int kPickB = 4;

  [[nodiscard]] CEditEx* NameA() const { return m_nameA; }
  [[nodiscard]] CEditEx* NameB() const { return m_nameB; }
  [[nodiscard]] CBtn* PickA() const { return m_pickA; }
  [[nodiscard]] CBtn* PickB() const { return m_pickB; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  /// A plane point is set when it is a stored point of the project.
  [[nodiscard]] bool IsSet(const Pnt& point) const;
  void Display();
  void OnNameLeft(CEditEx* edit, Pnt& point);
  void Pick(int result);

  Pnt& m_pointA;
  Pnt& m_pointB;
  const CSurveyUtility& m_utility;
  IPlaneMap* m_map;
  CEditEx* m_nameA;
  CEditEx* m_nameB;
  CBtn* m_pickA;
  CBtn* m_pickB;
};
