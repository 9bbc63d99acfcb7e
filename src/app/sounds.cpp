#include "app/sounds.h"

#include <QApplication>
#include <QSoundEffect>
#include <QUrl>

#include <array>

static void InitSoundResources() { Q_INIT_RESOURCE(sounds); }

int SoundResourceId(int event) {
  static constexpr std::array<int, 12> ids = {69, 72, 71, 74, 76, 65, 614, 615, 616, 617, 618, 619};
  return event >= 1 && event <= 12 ? ids[static_cast<std::size_t>(event - 1)] : 0;
}

QString SoundResourcePath(int resourceId) { return QStringLiteral(":/sounds/%1.wav").arg(resourceId); }

CSoundPlayer::CSoundPlayer() { InitSoundResources(); }

CSoundPlayer::~CSoundPlayer() = default;

void CSoundPlayer::Play(int event) {
  m_recent.push_back(event);
  if (m_recent.size() > kRecentEvents) m_recent.pop_front();
  const int id = SoundResourceId(event);
  if (id == 0) {
    QApplication::beep();
    return;
  }
  std::unique_ptr<QSoundEffect>& effect = m_effects[id];
  if (!effect) {
    effect = std::make_unique<QSoundEffect>();
    effect->setSource(QUrl(QStringLiteral("qrc") + SoundResourcePath(id)));
  }
  // A sound still playing starts again from its beginning.
  effect->stop();
  effect->play();
}
