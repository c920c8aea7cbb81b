#include <QEvent>
#include <QPainter>
#include <QPushButton>

#include "mainwin/mainwin.h"
#include "platform/canvas.h"
#include "platform/shapes.h"
#include "platform/statictext.h"

namespace {

// Shows and hides of the ball's parts reach the window as ballChanged.
class VisibilityWatch : public QObject {
public:
    explicit VisibilityWatch(MainWin* window) : QObject(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The parts hide once more while the window is being destroyed: no one hears of that.
        auto* window = qobject_cast<MainWin*>(parent());
        if (window && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
            emit window->ballChanged();
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void MainWin::announceChanges() {
    connect(back, &Oval::changed, this, &MainWin::ballChanged);
    connect(no, &StaticText::changed, this, &MainWin::ballChanged);
    connect(ktext, &StaticText::changed, this, &MainWin::ballChanged);
    connect(kphoto, &Canvas::changed, this, &MainWin::ballChanged);
    connect(result, &Canvas::changed, this, &MainWin::boardChanged);
    connect(autoBox, &QPushButton::toggled, this, &MainWin::stateChanged);
    auto* watch = new VisibilityWatch(this);
    for (QWidget* part :
         {static_cast<QWidget*>(no), static_cast<QWidget*>(ketu), static_cast<QWidget*>(kphoto)})
        part->installEventFilter(watch);
}

// The picture area as shown. A surface of the area's own pixels with no backdrop under it is that
// picture already: the ball is read at every spin tick, and a copy would be made each time.
QImage MainWin::prizePictureView() const {
    const QImage& surface = kphoto->surface();
    if (kphoto->backdrop().isNull() && surface.size() == kphoto->size() &&
        surface.devicePixelRatio() == 1 && surface.format() == QImage::Format_ARGB32_Premultiplied)
        return surface;
    QImage picture(kphoto->size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // The surface may hold more pixels than the picture (a high-density screen).
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!kphoto->backdrop().isNull()) painter.drawImage(0, 0, kphoto->backdrop());
    painter.drawImage(0, 0, surface);
    painter.end();
    return picture;
}

BallView MainWin::ballView() const {
    BallView view;
    view.text = no->text();
    view.font = no->font().family();
    view.textSize = no->textSize();
    view.ballColour = back->fillColor();
    view.textShown = !no->isHidden();
    view.prizePicture = prizePictureView();
    view.prizeText = ktext->text();
    view.banner = !ketu->isHidden();
    return view;
}
