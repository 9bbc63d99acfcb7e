#include "platform/widgets/button_caption.h"

#include "platform/widgets/button.h"
#include "platform/widgets/icons.h"

void FitCaption(CBtn& button, const QString& caption) {
  button.SetCaption(caption);
  button.setToolTip(QString());
  const qsizetype blank = caption.indexOf(u' ');
  if (!button.CaptionFits() && blank > 0) button.SetCaption(caption.left(blank) + u'\n' + caption.mid(blank + 1));
  if (!button.CaptionFits() && HasIcon(button.IconId())) {
    button.SetCaption(QString());
    button.setToolTip(caption);
  }
}
