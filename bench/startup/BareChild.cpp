// The reference: a bare Qt window of 200 plain tiles, each an issuer, an account and a code in the tiles' fonts;
// quits after the first paint.
#include "bench/support/FirstPaint.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    auto* scroll = new QScrollArea(&window);
    // A resizable scroll area makes the content follow the window's width, as a list of tiles
    // does.
    scroll->setWidgetResizable(true);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setSpacing(4);
    QFont issuerFont = window.font();
    // Font families are tried in order, ending with the window's own family when neither named
    // font is installed.
    issuerFont.setFamilies({QStringLiteral("Overpass"), issuerFont.family()});
    issuerFont.setWeight(QFont::Light);
    issuerFont.setPointSizeF(12);
    QFont codeFont = window.font();
    codeFont.setFamilies({QStringLiteral("OrvaneToken"), QStringLiteral("DejaVu Sans Mono"), codeFont.family()});
    codeFont.setPointSizeF(20);
    // There are 200 tiles, each a frame holding an issuer-and-account column and a code on the
    // right.
    for (int i = 0; i < 200; ++i) {
        auto* tile = new QFrame(content);
        auto* row = new QHBoxLayout(tile);
        auto* names = new QVBoxLayout;
        auto* issuer = new QLabel(QStringLiteral("Issuer %1").arg(i), tile);
        issuer->setFont(issuerFont);
        names->addWidget(issuer);
        names->addWidget(new QLabel(QStringLiteral("user%1@example.com").arg(i), tile));
        // A stretch of 1 gives the names all the spare width and pushes the code to the right
        // edge.
        row->addLayout(names, 1);
        auto* code = new QLabel(QStringLiteral("123 456"), tile);
        code->setFont(codeFont);
        row->addWidget(code);
        column->addWidget(tile);
    }
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(scroll);
    window.resize(505, 530);
    // FirstPaint is created with the window as parent, so the window owns it.
    new FirstPaint(&window);
    window.show();
    return app.exec();
}
