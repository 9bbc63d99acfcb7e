#pragma once

/// A project with surfaces for the tests of the surface screens and their work: its own surface library,
/// a document with the user surface, and a stockpile of points.

#include "landxml/cgpoints_qv.h"
#include "landxml/document.h"
#include "map/model.h"
#include "platform/base/user_prompt.h"
#include "platform/surface/surface_library.h"
#include "roads/surface_manager.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QStringList>
#include <QTemporaryDir>

struct RecordingPrompt : IUserPrompt {
  QStringList told;
  bool answer = true;
  void Tell(PromptKind, const QString& message, const QString&) override { told << message; }
  bool Ask(const QString& question, const QString&) override {
    told << question;
    return answer;
  }
};

class TestSurfaceHost : public ISurfaceHost {
 public:
  TestSurfaceHost() {
    document.InitDocument(0);
    auto owned = std::make_unique<lx::CgPointsQV>(document.GetCgPoints());
    group = owned.get();
    document.GetCgPoints()->SetAt("main", std::move(owned));
    document.SetMainPointGroup(group);
    folder = dir.path() + "/";
    utility.SetDistanceUnit(units::kMetre, false);
  }
  /// The four corners of a 10 by 10 square at elevation 0 and its centre at 3, each value times `scale` (a
  /// project in another unit gives its length of a metre).
  void AddStockpile(double scale = 1) {
    int n = 0;
    for (auto [e, nn, z] :
         {std::tuple{0.0, 0.0, 0.0}, {10.0, 0.0, 0.0}, {10.0, 10.0, 0.0}, {0.0, 10.0, 0.0}, {5.0, 5.0, 3.0}}) {
      auto p = std::make_unique<lx::CgPointQV>(group);
      const QString name = QString::number(++n);
      p->setName(name);
      p->setCoordinates(nn * scale, e * scale, z * scale);
      group->AddPoint(name, std::move(p));
    }
  }
  lx::SurfaceQV& Pdb() { return *document.GetPointDatabaseSurface(); }

  lx::LXDocQV& Document() override { return document; }
  lx::SurfaceBuildContext BuildContext() override {
    lx::SurfaceBuildContext context;
    context.library = &library;
    context.preserveTin = preserveTin;
    context.faceColours = faceColours;
    context.formatter = &utility;
    context.model = model;
    return context;
  }
  lx::SurfaceQV* ActiveSurface() const override { return active; }
  void SetActiveSurface(lx::SurfaceQV* surface) override { active = surface; }
  void SetSurfaceElevations(bool on) override { elevations = on; }
  void ForgetSurface(const lx::SurfaceQV* surface) override { forgotten.push_back(surface); }
  QString ProjectFolder() const override { return folder; }
  QString DataFolder() const override { return folder; }
  const CSurveyUtility& Utility() const override { return utility; }
  void SaveProjectIni() override { ++saved; }
  void AppendCogoHistory(const QString& text) override { history << text; }
  bool PreserveTin() const override { return preserveTin; }
  bool FaceColours() const override { return faceColours; }
  void SetSurfaceDisplaySettings(bool tin, bool colours) override {
    preserveTin = tin;
    faceColours = colours;
    ++settingsSaved;
  }

  QTemporaryDir dir;
  QString folder;
  SurfaceLibrary library;
  CSurveyUtility utility;
  RecordingPrompt prompt;
  lx::LXDocQV document;
  lx::CgPointsQV* group = nullptr;
  QLMModel* model = nullptr;  ///< The map the surfaces are drawn in; none by default.
  lx::SurfaceQV* active = nullptr;
  bool elevations = false;
  bool preserveTin = true, faceColours = true;
  std::vector<const lx::SurfaceQV*> forgotten;
  QStringList history;
  int saved = 0, settingsSaved = 0;
};
