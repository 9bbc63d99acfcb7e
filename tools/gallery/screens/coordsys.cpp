// The coordinate-system screens, on a program folder of their own.

#include "gallery.h"

#include "coordsys/coordsys_library.h"
#include "coordsys/ui/details_dialog.h"
#include "coordsys/ui/list_dialog.h"
#include "coordsys/ui/predefined_picker.h"
#include "units/survey_utility.h"

#include <QTemporaryDir>

namespace {

struct GalleryCoordSys : ICoordSysScreens {
  CGPSPosition position;
  CSurveyUtility units;
  CGPSPosition& GetPosition() override { return position; }
  QString GetCoordSys() const override { return QStringLiteral("UTM83-11"); }
  QString GetDefaultHorzCoordSys() const override { return QStringLiteral("UTM83-11"); }
  CSurveyUtility& GetUnits() override { return units; }
  void BackupUserCoordSys() override {}
};

GalleryCoordSys& App() {
  static GalleryCoordSys app;
  return app;
}

/// The screens read the dictionaries of the program folder; for as long as one is shown that is a folder of
/// its own with empty dictionaries.
class ProgramFolder {
 public:
  ProgramFolder() : m_previous(qgetenv("QUENTERLODE_HOME")) {
    qputenv("QUENTERLODE_HOME", m_home.path().toUtf8());
    coordsys::CCoordSysLibrary::Instance().CreateMissingDictionaries(m_home.filePath("mapping"));
  }
  ~ProgramFolder() {
    if (m_previous.isEmpty())
      qunsetenv("QUENTERLODE_HOME");
    else
      qputenv("QUENTERLODE_HOME", m_previous);
  }

 private:
  QByteArray m_previous;
  QTemporaryDir m_home;
};

}  // namespace

GALLERY_SCREEN(CGeoPredefDlg) {
  const ProgramFolder folder;
  CGeoPredefDlg picker(App(), &gallery::Frame());
  picker.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CGeocsDetailsDlg) {
  const ProgramFolder folder;
  CGeoCoordSys system;
  system.SetName(QStringLiteral("UTM83-11"));
  CGeocsDetailsDlg details(App(), &gallery::Frame());
  details.SetCoordSys(&system, true);
  details.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CGeocsListDlg) {
  const ProgramFolder folder;
  CGeocsListDlg list(App(), &gallery::Frame());
  list.SetList({QStringLiteral("UTM83-11"), QStringLiteral("LL84")}, QStringLiteral("UTM83-11"));
  list.DoModal();
  return nullptr;
}
