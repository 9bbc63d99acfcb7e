#include "measure/multi_set.h"

#include "data/raw_file.h"
#include "measure/texts.h"
#include "platform/base/format.h"
#include "platform/survey/computations.h"
#include "platform/survey/pnt.h"
#include "units/survey_utility.h"

#include <cmath>

void CMultiSetRounds::ResetWithBacksight(QString name) {
  sets.clear();
  backsightSet = nullptr;
  selectedSet = nullptr;
  if (name.isEmpty()) name = CLoadStr(text::BacksightByAzimuthSet);
  structMultiSetListRec* set = AddSet(name);
  set->type = QLatin1String(kBacksightSetType);
  set->stored = 1;
  backsightSet = set;
}

structMultiSetListRec* CMultiSetRounds::AddSet(const QString& name) {
  if (FindSet(name)) return nullptr;
  auto set = std::make_unique<structMultiSetListRec>();
  set->name = name;
  set->type = QLatin1String(kForesightSetType);
  set->mean = Shot{};
  sets.push_back(std::move(set));
  return sets.back().get();
}

structMultiSetListRec* CMultiSetRounds::FindSet(const QString& name) const {
  for (const auto& set : sets)
    if (set->name == name) return set.get();
  return nullptr;
}

bool CMultiSetRounds::AddObservation(QString name, Shot shot) {
  if (name.isEmpty()) name = CLoadStr(text::BacksightByAzimuthSet);
  structMultiSetListRec* set = FindSet(name);
  if (!set) return false;
  structMultiSetObsRec reading;
  reading.face = shot.zenith < 180.0 ? 0 : 1;
  reading.shot = reading.face == 1 ? OtherFace(shot) : shot;
  ++(reading.face == 0 ? set->faceLeftCount : set->faceRightCount);
  if (!set->observations.empty()) {
    // The readings of one target never straddle zero.
    const double first = set->observations.front().shot.horizontalAngle;
    if (std::fabs(reading.shot.horizontalAngle - first) > 359.0)
      reading.shot.horizontalAngle += first > 180.0 ? 360.0 : -360.0;
  }
  set->observations.push_back(reading);
  return true;
}

void CMultiSetRounds::SetUse(structMultiSetListRec& set, std::size_t reading, bool use) {
  if (reading >= set.observations.size()) return;
  structMultiSetObsRec& r = set.observations[reading];
  if ((r.use == 1) == use) return;
  r.use = use ? 1 : 0;
  (r.face == 0 ? set.faceLeftCount : set.faceRightCount) += use ? 1 : -1;
}

bool CMultiSetRounds::HasUnstoredSets() const {
  for (const auto& set : sets)
    if (set->stored == 0) return true;
  return false;
}

void ReduceSet(structMultiSetListRec& set) {
  double sumDirection = 0, sumZenith = 0, sumDistance = 0;
  int n = 0, m = 0;
  for (const structMultiSetObsRec& r : set.observations) {
    if (r.use != 1) continue;
    if (IsDefined(r.shot.horizontalAngle) && IsDefined(r.shot.zenith)) {
      sumDirection += r.shot.horizontalAngle;
      sumZenith += r.shot.zenith;
      ++n;
    }
    if (IsDefined(r.shot.slopeDistance)) {
      sumDistance += r.shot.slopeDistance;
      ++m;
    }
    set.mean.targetHeight = r.shot.targetHeight;
  }
  set.mean.horizontalAngle = n > 0 ? sumDirection / n : kUndefined;
  set.mean.zenith = n > 0 ? sumZenith / n : kUndefined;
  set.mean.slopeDistance = m > 0 ? sumDistance / m : kUndefined;
  // Spreads divide by the count, not one less: they are compared with stored tolerances as they stand.
  double squaresDirection = 0, squaresZenith = 0, squaresDistance = 0;
  for (const structMultiSetObsRec& r : set.observations) {
    if (r.use != 1) continue;
    if (IsDefined(r.shot.horizontalAngle) && IsDefined(r.shot.zenith)) {
      squaresDirection += std::pow(set.mean.horizontalAngle - r.shot.horizontalAngle, 2);
      squaresZenith += std::pow(set.mean.zenith - r.shot.zenith, 2);
    }
    if (IsDefined(r.shot.slopeDistance)) squaresDistance += std::pow(set.mean.slopeDistance - r.shot.slopeDistance, 2);
  }
  if (n > 0) {
    set.spread.horizontalAngle = std::sqrt(squaresDirection / n);
    set.spread.zenith = std::sqrt(squaresZenith / n);
  }
  if (m > 0) set.spread.slopeDistance = std::sqrt(squaresDistance / m);
  if (n > 0) {
    set.mean.horizontalAngle = normang(set.mean.horizontalAngle);
    set.mean.zenith = normang(set.mean.zenith);
  }
}

Shot ToMeasuredFace(const structMultiSetObsRec& reading) {
  Shot shot = reading.shot;
  shot.horizontalAngle = normang(shot.horizontalAngle);
  return reading.face == 1 ? OtherFace(shot) : shot;
}

std::optional<Shot> TurnTarget(const structMultiSetListRec& set) {
  for (const structMultiSetObsRec& r : set.observations) {
    if (r.use != 1) continue;
    Shot shot = r.shot;
    shot.horizontalAngle = normang(shot.horizontalAngle);
    return set.faceLeftCount > set.faceRightCount ? OtherFace(shot) : shot;
  }
  return std::nullopt;
}

int WriteSetRecords(CTDSRaw& raw, const SetRecords& records, const structMultiSetListRec& backsightSet,
                    const structMultiSetListRec& foresightSet, const Pnt& stored) {
  if (!records.occupied) return 0;
  int ok = raw.WriteNote(records.note);
  ok &= raw.WriteHeights(records.instrumentHeight, foresightSet.mean.targetHeight, true);
  ok &= raw.WriteOccupyBacksight(*records.occupied, records.backsight, records.backsightAzimuth,
                                 records.backsightShot.horizontalAngle, records.backsightShot.zenith,
                                 records.backsightShot.slopeDistance);
  for (const structMultiSetObsRec& r : backsightSet.observations)
    if (r.use == 1) ok &= raw.WriteRoundBacksight(records.occupied->name, records.backsight, ToMeasuredFace(r));
  for (const structMultiSetObsRec& r : foresightSet.observations)
    if (r.use == 1) ok &= raw.WriteRoundForesight(records.occupied->name, &stored, ToMeasuredFace(r));
  return ok;
}

QString SpreadNote(const Shot& spread, double horizontalLimit, double verticalLimit, double distanceLimit,
                   const CSurveyUtility& utility) {
  const auto mark = [](double value, double limit) {
    return limit > 0 && IsDefined(value) && value > limit ? CLoadStr(text::SpreadOverLimit) : QString();
  };
  const auto angle = [&utility](double value) {
    return IsDefined(value) ? utility.FormatAngle(value, 0, 0, 0, -1) : QString();
  };
  return QSprintf(text::StoredSetNote, angle(spread.horizontalAngle), mark(spread.horizontalAngle, horizontalLimit),
                  angle(spread.zenith), mark(spread.zenith, verticalLimit),
                  IsDefined(spread.slopeDistance) ? utility.FormatDistance(spread.slopeDistance) : QString(),
                  mark(spread.slopeDistance, distanceLimit));
}
