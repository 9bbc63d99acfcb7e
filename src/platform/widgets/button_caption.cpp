#include "platform/widgets/button_caption.h"

#include "platform/widgets/button.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"
#include "platform/widgets/theme.h"

#include <QFont>
#include <QFontMetrics>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace {

void GiveWayToIcon(CBtn& button, const QString& caption) {
  button.SetCaption(caption);
  button.setToolTip(QString());
  const qsizetype blank = caption.indexOf(u' ');
  if (!button.CaptionFits() && blank > 0) button.SetCaption(caption.left(blank) + u'\n' + caption.mid(blank + 1));
  if (!button.CaptionFits() && HasIcon(button.IconId())) {
    button.SetCaption(QString());
    button.setToolTip(caption);
  }
}

/// `caption` broken at its blanks into lines no wider than `room`, each line break it holds kept; empty when a
/// word alone is wider.
QStringList Wrap(const QString& caption, const QFontMetrics& metrics, int room) {
  QStringList lines;
  for (const QString& given : caption.split(u'\n')) {
    bool first = true;
    for (const QString& word : given.split(u' ', Qt::SkipEmptyParts)) {
      if (metrics.horizontalAdvance(word) > room) return {};
      if (!first && metrics.horizontalAdvance(lines.back() + u' ' + word) <= room)
        lines.back() += u' ' + word;
      else
        lines.append(word);
      first = false;
    }
  }
  return lines;
}

void ReadWhole(CBtn& button, const QString& caption) {
  const CHiDpi& dpi = CHiDpi::Program();
  const int alone = button.width() - dpi.ScaleX(6);
  // A button without a picture gives its caption the whole room at once.
  const int besideIcon =
      HasIcon(button.IconId()) && !button.PictureSetAside() ? alone - dpi.ScaleX(theme::kButtonIconSize + 4) : alone;
  const int smallest = theme::FontOfSize(theme::kSmallTextSize, true).pixelSize();
  QFont font = button.font();
  for (;;) {
    const QFontMetrics metrics(font);
    const int lineRoom = std::max(1, (button.height() - dpi.ScaleY(2)) / std::max(1, metrics.lineSpacing()));
    for (const int room : {besideIcon, alone}) {
      const QStringList lines = Wrap(caption, metrics, room);
      if (!lines.isEmpty() && lines.size() <= lineRoom) {
        button.setFont(font);
        button.SetCaption(lines.join(u'\n'));
        return;
      }
    }
    if (font.pixelSize() <= smallest) break;
    font.setPixelSize(font.pixelSize() - 1);
  }
  button.setFont(font);
  button.SetCaption(caption);
}

}  // namespace

void FitCaption(CBtn& button, const QString& caption, CaptionFit fit) {
  switch (fit) {
    case CaptionFit::GiveWayToIcon:
      GiveWayToIcon(button, caption);
      return;
    case CaptionFit::ReadWhole:
      ReadWhole(button, caption);
      return;
  }
}

void FitCaptionRow(std::initializer_list<CBtn*> buttons) {
  struct Fitted {
    CBtn* button;
    QString caption;
    QFont font;  // the button's own, from which each fit starts
  };
  std::vector<Fitted> row;
  for (CBtn* button : buttons) {
    // A button hidden on purpose is passed over; one that waits for its window to be shown is of the row.
    const bool hidden = button && button->isHidden() && button->testAttribute(Qt::WA_WState_ExplicitShowHide);
    if (!button || hidden || button->text().isEmpty()) continue;
    // A caption broken by an earlier fit reads as one line again, to be fitted to the button as it now is.
    row.push_back({button, QString(button->text()).replace(u'\n', u' '), button->font()});
  }
  bool captionsAlone = false;
  for (const Fitted& fitted : row) {
    fitted.button->SetPictureSetAside(false);
    ReadWhole(*fitted.button, fitted.caption);
    // Only a caption that had to give up its picture decides the row; a button made without one does not.
    captionsAlone = captionsAlone || (fitted.button->IconId() != 0 && !fitted.button->IconShown());
  }
  if (!captionsAlone) return;
  for (const Fitted& fitted : row) {
    fitted.button->setFont(fitted.font);
    fitted.button->SetPictureSetAside(true);
    ReadWhole(*fitted.button, fitted.caption);
  }
}
