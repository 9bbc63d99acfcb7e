#include "roads/road_settings.h"

#include "platform/base/format.h"
#include "platform/base/undefined.h"
#include "platform/survey/computations.h"

namespace roads {

std::vector<RoadEntry<lx::ProfAlignQV>> ProfileEntries(lx::AlignmentQV& road, const QString& unnamed) {
  std::vector<RoadEntry<lx::ProfAlignQV>> entries;
  for (auto& profile : *road.GetProfiles()) {
    if (!profile.value) continue;
    for (auto& vertical : *profile.value->GetProfAligns()) {
      if (!vertical.value) continue;
      QString label = vertical.value->getName();
      if (label.isEmpty()) label = profile.value->getName();
      if (label.isEmpty()) label = unnamed;
      if (!road.roadProfile) {
        road.roadProfile = vertical.value.get();
        road.roadProfileName = label;
      }
      entries.push_back({label, vertical.value.get()});
    }
  }
  return entries;
}

std::vector<RoadEntry<lx::GradeSurfaceQV>> TemplateEntries(lx::LXDocQV& document, lx::AlignmentQV& road,
                                                           const QString& unnamed) {
  std::vector<RoadEntry<lx::GradeSurfaceQV>> entries;
  for (auto& model : *document.GetGradeModels()) {
    if (!model) continue;
    for (auto& surface : *model->GetGradeSurfaces()) {
      if (!surface.value || surface.value->getAlignmentRef() != road.getName()) continue;
      QString label = surface.value->getName();
      if (label.isEmpty()) label = model->getName();
      if (label.isEmpty()) label = unnamed;
      surface.value->setName(label);
      if (!road.roadTemplate) {
        road.roadTemplate = surface.value.get();
        road.roadTemplateName = label;
      }
      entries.push_back({label, surface.value.get()});
    }
  }
  return entries;
}

QStringList CrossSectionLabels(lx::AlignmentQV& road) {
  QStringList labels;
  road.CollectSurfaceLabels(labels);
  if (!labels.isEmpty() && road.roadXsectName.isEmpty()) road.roadXsectName = labels.front();
  return labels;
}

RoadSource SourceAfterRefresh(RoadSource current, bool accepted, bool fromTemplate, const QString& templateText,
                              const QString& xsectText) {
  if (accepted) return fromTemplate && !templateText.isEmpty() ? RoadSource::Template : current;
  if (templateText.isEmpty() && !xsectText.isEmpty()) return RoadSource::CrossSections;
  if (!templateText.isEmpty() && xsectText.isEmpty()) return RoadSource::Template;
  return current;
}

lx::ProfAlignQV* NewProfile(lx::AlignmentQV& road, const QString& name) {
  lx::ProfileCollection& profiles = *road.GetProfiles();
  lx::Profile* profile = profiles.Lookup(name);
  if (profile && profile->GetProfAligns()->Contains(name)) return nullptr;
  if (!profile) {
    profiles.SetAt(name, std::make_unique<lx::Profile>(&profiles));
    profile = profiles.Lookup(name);
    profile->setName(name);
  }
  auto vertical = std::make_unique<lx::ProfAlignQV>(profile);
  vertical->setName(name);
  lx::ProfAlignQV* made = vertical.get();
  profile->GetProfAligns()->SetAt(name, std::move(vertical));
  road.roadProfile = made;
  road.roadProfileName = name;
  return made;
}

QString FreeProfileName(const lx::AlignmentQV& road, const QString& pattern, int first) {
  for (int n = std::max(first, 1);; ++n) {
    const QString name = QSprintf(pattern, n);
    if (!road.GetProfiles()->Contains(name)) return name;
  }
}

namespace {

lx::GradeModelQV& FirstGradeModel(lx::LXDocQV& document) {
  lx::GradeModelCollectionQV& models = *document.GetGradeModels();
  if (lx::GradeModelQV* first = models.GetHead()) return *first;
  lx::GradeModelQV* made = models.AddTail(std::make_unique<lx::GradeModelQV>(&models));
  models.setFlag(lx::kFlagLoaded);
  return *made;
}

}  // namespace

lx::GradeSurfaceQV* NewTemplate(lx::LXDocQV& document, lx::AlignmentQV& road, const QString& name) {
  lx::GradeModelQV& model = FirstGradeModel(document);
  lx::GradeSurfaceCollectionQV& surfaces = *model.GetGradeSurfaces();
  if (surfaces.Contains(name)) return nullptr;
  auto surface = std::make_unique<lx::GradeSurfaceQV>(&surfaces);
  surface->setName(name);
  surface->setAlignmentRef(road.getName());
  for (const int side : {2, 1}) {
    auto group = std::make_unique<lx::ZonesQV>(surface.get());
    group->setSide(side);
    surface->GetZoneGroups()->AddTail(std::move(group));
  }
  lx::GradeSurfaceQV* made = surface.get();
  surfaces.SetAt(name, std::move(surface));
  road.roadTemplate = made;
  road.roadTemplateName = name;
  return made;
}

QString FreeTemplateName(lx::LXDocQV& document, const QString& pattern) {
  const lx::GradeModelQV* model = document.GetGradeModels()->GetHead();
  for (int n = 1;; ++n) {
    const QString name = QSprintf(pattern, n);
    if (!model || !model->GetGradeSurfaces()->Contains(name)) return name;
  }
}

lx::Alignments& EnsureAlignmentGroup(lx::LXDocQV& document, const QString& projectName) {
  lx::AlignmentsCollectionQV& groups = *document.GetAlignments();
  if (groups.IsEmpty()) {
    auto group = std::make_unique<lx::Alignments>(&groups);
    group->setName(projectName);
    groups.SetAt(projectName, std::move(group));
    groups.setFlag(lx::kFlagLoaded);
  }
  return *groups.begin()->value;
}

lx::AlignmentQV* NewAlignment(lx::Alignments& group, const QString& name) {
  if (group.GetAlignments()->Contains(name)) return nullptr;
  return lx::AlignmentQV::InitNew(std::make_unique<lx::AlignmentQV>(&group), group, name);
}

void DeleteAlignment(lx::LXDocQV& document, lx::AlignmentQV& alignment) {
  if (document.GetCurrentAlignment() == &alignment) document.SetCurrentAlignment(nullptr);
  auto* group = dynamic_cast<lx::Alignments*>(alignment.parent());
  if (!group) return;
  std::unique_ptr<lx::AlignmentQV> removed = group->GetAlignments()->RemoveElement(&alignment);
  group->GetAlignments()->setFlag(lx::kFlagLoaded);
  removed.reset();
}

lx::ProfAlignQV* ProfileFromChain(lx::AlignmentQV& road, const lx::Chain& chain, const QString& name) {
  if (road.GetProfiles()->Contains(name)) return nullptr;
  lx::ProfAlignQV* vertical = NewProfile(road, name);
  if (!vertical) return nullptr;
  double station = chain.hasValue_StaStart() ? chain.getStaStart() : 0.0;
  Pnt previous;
  for (const QString& pointName : chain.names) {
    const lx::PointType* point = chain.FindPoint(pointName);
    if (!point || !point->HasPlanPosition()) continue;
    const Pnt here = chain.PositionOf(point);
    if (previous.IsDefined()) station += dist(previous, here);
    previous = here;
    // A point without an elevation gives no PVI; its distance still counts in the stations.
    if (IsUndefined(point->getElevation())) continue;
    auto pvi = std::make_unique<lx::PVIQV>(vertical);
    pvi->setStation(station);
    pvi->setElevation(point->getElevation());
    vertical->PVIElements().AddTail(std::move(pvi));
  }
  return vertical;
}

}  // namespace roads
