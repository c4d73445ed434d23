// Reading the QR code of a 1920x1080 screenshot-like PNG, image loading included, through the project's reader
// against libzbar on the same file; and refusing a 20000x20000 PNG.
#include "framework/importexport/QRCodeReader.h"
#include "framework/importexport/QRImage.h"
#include "tests/framework/importexport/HugePng.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>
#include <zbar.h>

namespace {

// Both readers must return exactly this text for a read to count.
const QString uri = QStringLiteral("otpauth://totp/Acme%20Corp:alice@example.com?secret=JBFHX9CSUMMI2IFV&issuer="
                                   "Acme%20Corp&period=30&digits=6&algorithm=SHA1");

// A desktop: a title bar, a sidebar, lines of text, a photo-like gradient, and the QR a phone shows, scaled.
QImage screenshot()
{
    // The backdrop has a dark title bar, a sidebar, 40 lines of text and a gradient, so the reader
    // has to find the code among other content.
    QImage screen(1920, 1080, QImage::Format_RGB32);
    screen.fill(QColor(0xf3, 0xf3, 0xf5));
    QPainter painter(&screen);
    painter.fillRect(0, 0, 1920, 36, QColor(0x2b, 0x2b, 0x33));
    painter.fillRect(0, 36, 280, 1044, QColor(0xe4, 0xe6, 0xeb));
    QLinearGradient photo(1300, 120, 1800, 600);
    photo.setColorAt(0, QColor(0x3a, 0x6e, 0xa5));
    photo.setColorAt(1, QColor(0xe9, 0xa1, 0x5b));
    painter.fillRect(1300, 120, 500, 480, photo);
    painter.setPen(QColor(0x30, 0x30, 0x30));
    QFont font = painter.font();
    font.setPixelSize(15);
    painter.setFont(font);
    for (int line = 0; line < 40; ++line)
        painter.drawText(320, 80 + line * 24, QStringLiteral("Lorem ipsum dolor sit amet, consectetur %1").arg(line));
    // With smooth scaling, the QR's modules are resampled with filtering rather than copied pixel
    // for pixel.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A white square 20 px wider than the code on each side gives it a quiet margin.
    painter.fillRect(860, 600, 420, 420, Qt::white);
    // The half-pixel origin and the 377 px size leave the module edges off the pixel grid.
    painter.drawImage(QRectF(880.5, 620.5, 377, 377), *makeQRImage(uri));
    return screen;
}

double bestOf(int rounds, const std::function<bool()>& run)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        // The result is checked before its time is recorded, so a wrong read ends the run instead
        // of counting.
        if (!run()) {
            std::fprintf(stderr, "bench_qr: a read gave the wrong result\n");
            std::exit(1);
        }
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return *std::min_element(times.begin(), times.end());
}

bool zbarRead(const QString& path)
{
    using namespace zbar; // its C interface sits in this namespace when compiled as C++
    QImageReader reader(path);
    // Loading the file is inside zbar's timed path too, matching readFile. The image is converted
    // to 8-bit grey for the Y800 format below.
    const QImage grey = reader.read().convertToFormat(QImage::Format_Grayscale8);
    if (grey.isNull())
        return false;
    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    // All symbologies are switched off and then QR alone is switched on, so the scanner looks only
    // for QR codes.
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    zbar_image_t* image = zbar_image_create();
    // Y800 is one byte of grey per pixel, which matches the packed copy.
    zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image, unsigned(grey.width()), unsigned(grey.height()));
    // zbar wants packed rows.
    QByteArray packed(qsizetype(grey.width()) * grey.height(), '\0');
    // QImage rows may be padded to 4 bytes. Copying width bytes per row leaves a buffer of exactly
    // width × height bytes.
    for (int y = 0; y < grey.height(); ++y)
        std::copy_n(grey.constScanLine(y), grey.width(), packed.data() + qsizetype(y) * grey.width());
    // No cleanup handler is given: `packed` owns the bytes and lives until after
    // zbar_image_destroy.
    zbar_image_set_data(image, packed.constData(), zbar_image_get_width(image) * zbar_image_get_height(image), nullptr);
    bool found = false;
    if (zbar_scan_image(scanner, image) > 0) {
        const zbar_symbol_t* symbol = zbar_image_first_symbol(image);
        // Only the first symbol found is compared with the expected text.
        found = symbol && QString::fromUtf8(zbar_symbol_get_data(symbol)) == uri;
    }
    zbar_image_destroy(image);
    zbar_image_scanner_destroy(scanner);
    return found;
}

bool writeImages(const QString& folder)
{
    QDir().mkpath(folder);
    // The huge file is written from the raw bytes hugePng returns, without going through QImage.
    QFile huge(QDir(folder).filePath(QStringLiteral("huge-20000.png")));
    return screenshot().save(QDir(folder).filePath(QStringLiteral("screenshot-1080p.png"))) &&
           huge.open(QIODevice::WriteOnly) && huge.write(hugePng(20000, 20000)) > 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // With "--write-images <folder>", the program writes both images and exits without measuring.
    if (args.size() == 3 && args.at(1) == u"--write-images")
        return writeImages(args.at(2)) ? 0 : 1;

    QTemporaryDir temp;
    QString folder = temp.path();
    // A single argument reads images already in that folder; otherwise fresh ones are written to
    // the temporary folder.
    if (args.size() == 2)
        folder = args.at(1); // images written by bench/qr/make-images.sh
    else if (!writeImages(folder))
        return 1;
    const QString shot = QDir(folder).filePath(QStringLiteral("screenshot-1080p.png"));
    const QString huge = QDir(folder).filePath(QStringLiteral("huge-20000.png"));

    const double ours = bestOf(15, [&] { return QRCodeReader::readFile(shot).text == uri; });
    const double ref = bestOf(15, [&] { return zbarRead(shot); });
    std::printf("read 1920x1080 screenshot: ours=%.2f ref=%.2f ratio=%.3f (ms, lower is better)\n", ours, ref,
                ours / ref);

    // The refusal is timed like a read, and it must report tooLarge to count.
    const double refuse = bestOf(15, [&] { return QRCodeReader::readFile(huge).status == QRScan::Status::tooLarge; });
    const double budget = 10.0;
    std::printf(
        "refuse 20000x20000 PNG: ours=%.3f ref=%.3f ratio=%.4f (ms against the 10 ms budget, lower is better)\n",
        refuse, budget, refuse / budget);
    return 0;
}
