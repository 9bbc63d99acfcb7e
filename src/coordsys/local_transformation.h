#pragma once

/// The local (site) transformation: carries grid coordinates computed from GNSS positions onto the site's own
/// frame. Horizontally a plane similarity (translation, rotation, scale) about a source origin; vertically a
/// constant shift or an inclined plane. Its parameters are fitted by least squares from point pairs, each naming
/// a project point (the target) and carrying the source coordinates measured or typed for it.
///
/// One object lives for the whole run and every GNSS-derived grid coordinate passes through `TransformPoint`.
/// The parameters belong to the survey state; the pairs live here, and the raw file is the store of both. All
/// values are in the project's coordinate unit. Used on the screens' thread only.

#include "platform/base/undefined.h"
#include "platform/survey/pnt.h"
#include "platform/survey/survey_state.h"
#include "units/point_lookup.h"

#include <QString>

#include <functional>
#include <list>
#include <memory>

class CGPSPosition;

/// How a pair takes part in the fit.
enum PairUse : int {
  kPairUnused = 1,
  kPairVertical = 2,
  kPairHorizontal = 3,
  kPairBoth = 4,
};

/// One control pair.
struct structPntPairs {
  Pnt point;  ///< The pair's name, and a copy of the project point of that name taken at each residual update.
  double sourceNorthing = kUndefined;
  double sourceEasting = kUndefined;
  double sourceElevation = kUndefined;
  double horizontalResidual = kUndefined;
  double verticalResidual = kUndefined;
  int use = 0;
  int usable = 0;  ///< 1 when the project point exists and all three source coordinates are set.
};

class CLTParamDlg {
 public:
  enum class HorizontalMode : int { ScaleFree = 0, ScaleHeld = 1 };
  enum class VerticalMode : int { PlaneWhenPossible = 0, ShiftOnly = 1 };

  /// `parameters` gives the survey state's parameter record each time it is asked; `points` the project's
  /// points; `position` the grid and elevation factors. Any may be null, which makes the parameters an own record,
  /// every pair unusable, and the scale from a position unavailable.
  CLTParamDlg(std::function<LocalizationParams*()> parameters, const IPointLookup* points, CGPSPosition* position);
  virtual ~CLTParamDlg();

  /// Transforms with the current parameters: into the three outputs when all are given, else in place. An unset
  /// elevation stays unset.
  void TransformPoint(double& easting, double& northing, double& elevation, double* outEasting = nullptr,
                      double* outNorthing = nullptr, double* outElevation = nullptr) const;
  /// 1 when any parameter differs from the identity.
  [[nodiscard]] int IsActive() const;
  void UpdateResiduals();
  /// Fits all nine parameters from the pairs.
  void ComputeFromPairs(HorizontalMode horizontal, VerticalMode vertical);
  /// Sets the scale to the combined grid-to-ground factor at the WGS84 position and says how it was made up. False,
  /// with the scale unchanged and the reason as the text, when the grid factor cannot be computed there.
  bool SetScaleFromPosition(QString& text, double latitude, double longitude, double height);
  void Reset();
  void SetPairUse(const QString& name, int use);
  void SetPairSource(const QString& name, double northing, double easting, double elevation);
  void ClearPairs();
  /// Re-takes the parameter record from the survey state.
  virtual void Refresh();

  [[nodiscard]] LocalizationParams& Parameters() const { return *m_params; }
  [[nodiscard]] std::list<structPntPairs>& Pairs() { return m_pairs; }
  [[nodiscard]] const std::list<structPntPairs>& Pairs() const { return m_pairs; }
  [[nodiscard]] structPntPairs* FindPair(const QString& name);
  [[nodiscard]] bool IsChanged() const { return m_changed; }
  void SetChanged(bool changed) { m_changed = changed; }
  [[nodiscard]] const QString& ScaleMessage() const { return m_scaleMessage; }
  [[nodiscard]] CGPSPosition* Position() const { return m_position; }

 protected:
  void TakeParameters();

 private:
  std::function<LocalizationParams*()> m_source;
  LocalizationParams m_own;
  LocalizationParams* m_params = &m_own;
  const IPointLookup* m_points;
  CGPSPosition* m_position;
  std::list<structPntPairs> m_pairs;
  bool m_changed = false;
  QString m_scaleMessage;
};
