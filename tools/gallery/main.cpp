// Pictures every registered screen at 320 x 240, 480 x 640 and 1024 x 640 into OUT/SIZE/CLASS.png and
// checks each picture. Exits 1 when a check failed.
//   gallery --out build/gallery --help resources/first_start/Help [--only NAME]

#include "gallery.h"

#include "platform/widgets/button.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"
#include "platform/widgets/theme.h"
#include "platform/widgets/toolbar.h"
#include "ui/application.h"
#include "ui/dialog.h"
#include "ui/header.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace gallery {

namespace {
struct Entry {
  QString name;
  Body body;
};
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}
}  // namespace

Registration::Registration(const char* name, Body body) {
  Entries().push_back({QString::fromLatin1(name), std::move(body)});
}

QWidget& Frame() {
  static QWidget* frame = new QWidget;
  return *frame;
}

void UseMetres(CSurveyUtility& units) {
  units.SetDistanceUnit(units::kMetre, false);
  units.SetDistancePrecision(3, false);
}

CSurveyUtility& MetricUnits() {
  static CSurveyUtility units;
  static const bool metres = (UseMetres(units), true);
  (void)metres;
  return units;
}

}  // namespace gallery

namespace {

/// Screens that are meant to have no help page of their own: the modem and network source page and the
/// mountpoint choice, both opened from the correction link page, whose help covers them.
const QStringList kWithoutHelpPage = {QStringLiteral("CPageGPSCfgMod"), QStringLiteral("CGPSDlgNTRIP")};

class GalleryFrame : public CZUZezeMainFrame {
 public:
  QWidget* Window() override { return &gallery::Frame(); }
};

/// The application as the screens see it in the gallery: a frame of the chosen size, the help pages of the
/// source tree, a full battery.
class GalleryApp : public CZUZezeApp {
 public:
  CZUZezeMainFrame* GetMainFrame() override { return &frame; }
  QString GetHelpFolder() const override { return help; }
  int GetBatteryStatus(QString* text) override {
    if (text) *text = QStringLiteral("The data collector battery is at 80 %.");
    return static_cast<int>(PowerFlag::High);
  }
  bool OpenHelpPage(const QString&) override { return true; }
  void FillRecallMenu(int flags, QMenu& menu) override {
    if (flags == 0) return;
    menu.addAction(QStringLiteral("Stored point"))->setData(0x8);
    menu.addSeparator();
    menu.addAction(QStringLiteral("Close"))->setData(0);
  }
  bool IsLandscape() const override { return gallery::Frame().width() > gallery::Frame().height(); }
  GalleryFrame frame;
  QString help;
};

struct Checker {
  QString size;
  QString name;
  bool large;
  QString help;
  QStringList* failures;

  void Fail(const QString& problem) const { failures->append(QStringLiteral("%1 %2: %3").arg(size, name, problem)); }

  static QString Describe(const QWidget* widget) {
    QString what = QString::fromLatin1(widget->metaObject()->className());
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
      what += QStringLiteral(" \"%1\"").arg(button->text().isEmpty() ? button->toolTip() : button->text());
    else if (auto* label = qobject_cast<const QLabel*>(widget))
      what += QStringLiteral(" \"%1\"").arg(label->text().left(30));
    else if (!widget->accessibleName().isEmpty())
      what += QStringLiteral(" \"%1\"").arg(widget->accessibleName());
    return what;
  }

  /// The part of `widget` that shows, in its window's coordinates.
  static QRect Shown(const QWidget* widget) {
    QRect shown(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    for (const QWidget* parent = widget->parentWidget(); parent && !parent->isWindow(); parent = parent->parentWidget())
      shown &= QRect(parent->mapTo(parent->window(), QPoint(0, 0)), parent->size());
    return shown;
  }

  /// The scrolled area that `widget` lies in, whose children are meant to reach past its edges; null for none.
  static const QAbstractScrollArea* ScrolledIn(const QWidget* widget) {
    for (const QWidget* parent = widget->parentWidget(); parent && !parent->isWindow(); parent = parent->parentWidget())
      if (auto* area = qobject_cast<const QAbstractScrollArea*>(parent)) return area;
    return nullptr;
  }

  /// Whether more of `widget` than a spacing lies outside its bar or dialog: a caption or a field cut off by
  /// the window's edge. In a scrolled area only the side that scrolls may reach past: an area that never
  /// scrolls sideways cuts what runs past its right edge.
  static bool IsCut(const QWidget& widget) {
    const int slack = CHiDpi::Program().ScaleX(theme::kSpacing);
    if (const QAbstractScrollArea* area = ScrolledIn(&widget)) {
      if (area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) return false;
      const QWidget* port = area->viewport();
      const int right = widget.mapTo(widget.window(), QPoint(widget.width(), 0)).x();
      return right - port->mapTo(port->window(), QPoint(port->width(), 0)).x() > slack;
    }
    const QSize shown = Shown(&widget).size();
    // A long menu scrolls its buttons up and down with a bar of its own.
    bool scrollsDown = false;
    if (const QWidget* parent = widget.parentWidget())
      for (const QScrollBar* bar : parent->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
        scrollsDown = scrollsDown || (bar->orientation() == Qt::Vertical && bar->isVisibleTo(parent));
    return widget.width() - shown.width() > slack || (!scrollsDown && widget.height() - shown.height() > slack);
  }

  static bool IsControl(const QWidget* widget) {
    if (qobject_cast<const QLineEdit*>(widget))
      return !qobject_cast<QComboBox*>(widget->parentWidget()) &&
             !qobject_cast<QAbstractSpinBox*>(widget->parentWidget());
    if (auto* label = qobject_cast<const QLabel*>(widget)) return !label->text().isEmpty();
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           (qobject_cast<const QAbstractItemView*>(widget) &&
            !qobject_cast<QAbstractItemView*>(widget->parentWidget())) ||
           qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const CKWHeader*>(widget);
  }

  void Check(QWidget& window) const {
    std::vector<QWidget*> controls;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
      if (!widget->isVisibleTo(&window) || Shown(widget).isEmpty()) continue;
      if (IsControl(widget)) {
        controls.push_back(widget);
        if (IsCut(*widget)) Fail(QStringLiteral("%1 reaches past the edge of its bar or dialog").arg(Describe(widget)));
      }
      CheckCaption(*widget);
      if (auto* button = qobject_cast<CBtn*>(widget); button && button->IconId() > 0 && !HasIcon(button->IconId()))
        Fail(QStringLiteral("%1 has a missing icon %2").arg(Describe(button)).arg(button->IconId()));
      if (large &&
          (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QComboBox*>(widget) ||
           (qobject_cast<QLineEdit*>(widget) && IsControl(widget))) &&
          widget->height() < 40)
        Fail(QStringLiteral("%1 is %2 pixels high, under 40").arg(Describe(widget)).arg(widget->height()));
      if (auto* header = qobject_cast<CKWHeader*>(widget)) {
        if (header->Title().isEmpty()) Fail(QStringLiteral("the title is empty"));
        if (header->IsTitleClipped()) Fail(QStringLiteral("the title \"%1\" is clipped").arg(header->Title()));
        // A tap zone is a finger wide, or fills all the room between its neighbours (or the strip's end) that the
        // icons' fixed step leaves it; it runs the strip's height.
        for (int i = 0; i < header->ZoneCount(); ++i) {
          const CKWHeader::Zone& zone = header->ZoneAt(i);
          const int roomRight = i == 0 ? header->width() : header->ZoneAt(i - 1).left;
          const int roomLeft = i + 1 < header->ZoneCount() ? header->ZoneAt(i + 1).right + 1 : 0;
          const int width = zone.right - zone.left + 1, height = zone.bottom - zone.top + 1;
          if (!zone.icon.isEmpty() &&
              !QRect(QPoint(zone.left, zone.top), QPoint(zone.right, zone.bottom)).contains(zone.icon))
            Fail(QStringLiteral("header icon %1 stands outside its tap zone").arg(zone.flag));
          if (large && (width < std::min(40, roomRight - roomLeft) || height < std::min(40, header->height())))
            Fail(QStringLiteral("header icon %1 can be tapped in %2 x %3 pixels, under 40")
                     .arg(zone.flag)
                     .arg(width)
                     .arg(height));
        }
        if (header->BatteryIcon() > 0 && !HasIcon(header->BatteryIcon())) Fail(QStringLiteral("missing battery icon"));
      }
    }
    for (size_t i = 0; i < controls.size(); ++i)
      for (size_t j = i + 1; j < controls.size(); ++j) {
        QWidget* a = controls[i];
        QWidget* b = controls[j];
        if (a->isAncestorOf(b) || b->isAncestorOf(a)) continue;
        const QRect overlap = Shown(a) & Shown(b);
        if (overlap.width() > 1 && overlap.height() > 1)
          Fail(QStringLiteral("%1 overlaps %2").arg(Describe(a), Describe(b)));
      }
    QString page;
    if (auto* dialog = qobject_cast<CKWDialog*>(&window))
      page = dialog->HelpPageName();
    else if (auto* bar = qobject_cast<CKWToolbar*>(&window))
      page = bar->HelpTopic();
    else
      return;
    if (page.isEmpty()) {
      if (!kWithoutHelpPage.contains(QString::fromLatin1(window.metaObject()->className())))
        Fail(QStringLiteral("names no help page"));
    } else if (!QFileInfo::exists(help + QLatin1Char('/') + page))
      Fail(QStringLiteral("its help page %1 is missing").arg(page));
  }

  void CheckCaption(QWidget& widget) const {
    if (auto* button = qobject_cast<CBtn*>(&widget)) {
      if (button->text().isEmpty() && button->toolTip().isEmpty())
        Fail(QStringLiteral("a button has neither caption nor tooltip"));
      if (!button->CaptionFits()) Fail(QStringLiteral("the caption of %1 is clipped").arg(Describe(button)));
      const int lines = static_cast<int>(button->text().count(u'\n')) + 1;
      if (!button->text().isEmpty() && lines * button->fontMetrics().lineSpacing() > button->height())
        Fail(QStringLiteral("the caption of %1 is higher than its button").arg(Describe(button)));
    } else if (auto* check = qobject_cast<QAbstractButton*>(&widget);
               check && (qobject_cast<QCheckBox*>(check) || qobject_cast<QRadioButton*>(check))) {
      if (check->text().trimmed().isEmpty()) Fail(QStringLiteral("a check box has no caption"));
      if (check->sizeHint().width() > check->width())
        Fail(QStringLiteral("the caption of %1 is clipped").arg(Describe(check)));
    } else if (auto* tool = qobject_cast<QToolButton*>(&widget);
               tool && !tool->text().isEmpty() && tool->toolButtonStyle() != Qt::ToolButtonIconOnly) {
      // The toolkit's own buttons cut a long caption short with "...".
      int needed = tool->fontMetrics().horizontalAdvance(tool->text());
      if (tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon && !tool->icon().isNull())
        needed += tool->iconSize().width();
      if (needed > tool->contentsRect().width())
        Fail(QStringLiteral("the caption of %1 is clipped").arg(Describe(tool)));
    } else if (auto* push = qobject_cast<QPushButton*>(&widget); push && !push->text().isEmpty()) {
      if (push->fontMetrics().horizontalAdvance(push->text()) > push->contentsRect().width())
        Fail(QStringLiteral("the caption of %1 is clipped").arg(Describe(push)));
    } else if (auto* label = qobject_cast<QLabel*>(&widget); label && !label->text().isEmpty()) {
      // A wrapped text is cut off at the bottom rather than the side.
      const bool clipped =
          label->wordWrap() ? label->heightForWidth(label->width()) > label->height() + 1
                            : label->fontMetrics().horizontalAdvance(label->text()) > label->contentsRect().width() + 1;
      if (clipped) Fail(QStringLiteral("the text of %1 is clipped").arg(Describe(label)));
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  const auto option = [&](const QString& name, const QString& fallback) {
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : fallback;
  };
  const QString out = option(QStringLiteral("--out"), QStringLiteral("build/gallery"));
  const QString only = option(QStringLiteral("--only"), QString());
  GalleryApp app;
  app.help =
      QFileInfo(option(QStringLiteral("--help"), QStringLiteral("resources/first_start/Help"))).absoluteFilePath();
  SetApp(&app);

  QStringList failures;
  const QSize sizes[] = {{320, 240}, {480, 640}, {1024, 640}};
  for (const QSize size : sizes) {
    const QString folder = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    QDir().mkpath(out + QLatin1Char('/') + folder);
    CHiDpi::Program().SetWindowSize(size);
    theme::Apply(application);
    gallery::Frame().resize(size);
    gallery::Frame().show();
    for (const auto& entry : gallery::Entries()) {
      if (!only.isEmpty() && entry.name != only) continue;
      const auto shoot = [&](QWidget& window, const QString& name) {
        QCoreApplication::processEvents();
        const QPixmap picture = window.grab();
        const QString file = QStringLiteral("%1/%2/%3.png").arg(out, folder, name);
        if (!picture.save(file))
          failures.append(QStringLiteral("%1 %2: the picture could not be written").arg(folder, name));
        Checker{folder, name, size.height() >= 480 || size.width() >= 480 ? CHiDpi::Program().Scale() >= 2 : false,
                app.help, &failures}
            .Check(window);
      };
      int pictured = 0;
      CKWDialog::SetOpenObserver([&](CKWDialog* dialog) {
        // The entry's first screen takes the entry's name; screens it opens in turn take their class names.
        shoot(*dialog, pictured == 0 ? entry.name : QString::fromLatin1(dialog->metaObject()->className()));
        ++pictured;
        dialog->EndDialog(IdCancel);
      });
      if (QWidget* widget = entry.body()) {
        if (widget->isWindow())
          widget->resize(widget->isWindow() && widget->inherits("CKWDialog") ? size : widget->size());
        widget->show();
        shoot(*widget, entry.name);
        ++pictured;
        delete widget;
      }
      QCoreApplication::processEvents();
      CKWDialog::SetOpenObserver({});
      if (pictured == 0) failures.append(QStringLiteral("%1 %2: nothing opened").arg(folder, entry.name));
    }
  }
  for (const QString& failure : failures) std::fprintf(stderr, "%s\n", qPrintable(failure));
  std::printf("%d screens at 3 sizes into %s; %lld problems\n", static_cast<int>(gallery::Entries().size()),
              qPrintable(out), static_cast<long long>(failures.size()));
  SetApp(nullptr);
  return failures.isEmpty() ? 0 : 1;
}
