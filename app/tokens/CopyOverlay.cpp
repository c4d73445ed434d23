#include "app/tokens/CopyOverlay.h"

#include "app/tokens/TokenViewServices.h"
#include "core/storage/TokenUIModel.h"
#include "framework/ui/Palette.h"
#include "framework/ui/PaletteFollower.h"
#include "platform/dispatch/Clock.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>

CopyOverlay::Look CopyOverlay::lookFor(const QString& copyText)
{
    if (copyText == QLatin1String("forbidden"))
        return {QString(), true, false};
    if (copyText == QLatin1String("ERROR"))
        return {QStringLiteral("ERROR"), false, true};
    return {tr("Copied") + u'\n' + copyText, false, false};
}

QPoint CopyOverlay::placeIn(QSize host, QSize overlay)
{
    constexpr int below = 30;
    return {(host.width() - overlay.width()) / 2, std::max(0, std::min(below, host.height() - overlay.height()))};
}

void CopyOverlay::place()
{
    if (parentWidget())
        move(placeIn(parentWidget()->size(), size()));
}

CopyOverlay::CopyOverlay(const TokenViewServices& services, QWidget* parent)
    : QWidget(parent), m_services(services), m_text(new QLabel(this))
{
    setObjectName(QStringLiteral("copyOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(160, 140);
    m_text->setObjectName(QStringLiteral("copyOverlayText"));
    m_text->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    m_text->setWordWrap(true);
    QFont font = m_text->font();
    font.setPointSizeF(12);
    m_text->setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 62, 12, 14);
    layout->addWidget(m_text);
    hide();
    PaletteFollower::follow(m_text, [this] { colourText(); });
    connect(services.tokenUI, &TokenUIModel::copiedTokenIssuerChanged, this, &CopyOverlay::follow);
}

QString CopyOverlay::message() const
{
    return isVisible() ? m_look.message : QString();
}

void CopyOverlay::follow()
{
    const QString copyText = m_services.tokenUI->copiedTokenIssuer();
    if (copyText.isEmpty()) {
        hide();
        return;
    }
    m_look = lookFor(copyText);
    m_text->setText(m_look.message);
    colourText();
    update();
    if (isVisible())
        return; // only coming on screen starts the time
    place();
    show();
    raise();
    const quint64 generation = ++m_generation;
    TokenUIModel* list = m_services.tokenUI;
    m_services.clock->after(showSeconds, this, [this, list, generation] {
        if (generation == m_generation)
            list->setCopiedTokenIssuer(QString());
    });
}

void CopyOverlay::colourText()
{
    QPalette p = m_text->palette();
    p.setColor(QPalette::WindowText, tint());
    m_text->setPalette(p);
}

QColor CopyOverlay::tint() const
{
    return Palette::color(m_look.error ? u"red.token" : u"window.background", this);
}

void CopyOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The overlay inverts the window's colours, so it stands out over the tiles in either theme.
    QColor back = Palette::color(u"label.primary", this);
    back.setAlphaF(0.8f);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(path, back);

    QPen pen(tint(), 4);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    if (m_look.forbidden) {
        // A prohibition sign: a ring with a bar.
        const QRectF ring(width() / 2.0 - 34, height() / 2.0 - 34, 68, 68);
        painter.drawEllipse(ring);
        painter.drawLine(ring.topLeft() + QPointF(10, 10), ring.bottomRight() - QPointF(10, 10));
        return;
    }
    // A clipboard above the text.
    pen.setWidth(3);
    painter.setPen(pen);
    const QRectF board(width() / 2.0 - 15, 16, 30, 38);
    painter.drawRoundedRect(board, 4, 4);
    painter.drawRoundedRect(QRectF(board.center().x() - 8, board.top() - 4, 16, 8), 2, 2);
    painter.drawLine(QPointF(board.center().x(), board.bottom() - 8), QPointF(board.center().x(), board.top() + 12));
    painter.drawLine(QPointF(board.center().x() - 6, board.top() + 18), QPointF(board.center().x(), board.top() + 12));
    painter.drawLine(QPointF(board.center().x() + 6, board.top() + 18), QPointF(board.center().x(), board.top() + 12));
}
