#include "ui/application.h"

#include "platform/base/program_folder.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/theme.h"
#include "ui/texts.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace {
CZUZezeApp* g_app = nullptr;
}

CHiDpi& CZUZezeApp::GetHiDpi() { return CHiDpi::Program(); }

QString CZUZezeApp::GetProductTitle() const { return QStringLiteral("Quenterlode"); }

QString CZUZezeApp::GetHelpFolder() const {
  const QString folder = ProgramFile(QStringLiteral("Help"));
  return QDir(folder).exists() ? folder : QString();
}

int CZUZezeApp::GetBatteryStatus(QString* text) {
  if (text) *text = CLoadStr(text::BatteryUnknown);
  return static_cast<int>(PowerFlag::Unknown);
}

QColor CZUZezeApp::GetDialogBackground() const { return theme::kBackground; }

CZUZezeApp& App() {
  static CZUZezeApp plain;
  return g_app ? *g_app : plain;
}

void SetApp(CZUZezeApp* application) { g_app = application; }

bool CZUZezeApp::OpenHelpPage(const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }
