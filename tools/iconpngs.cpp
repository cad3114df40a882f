// Renders the program's SVG icon to the PNG sizes the icon theme and the
// window icon use: iconpngs SVG OUTPUT_FOLDER writes OUTPUT_FOLDER/<n>x<n>/ledgerwick.png.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

// Returns 2 for a wrong argument count and 1 for an unreadable SVG or the first size that cannot
// be written; sizes written before that stay on disk.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        QTextStream(stderr) << "usage: iconpngs SVG OUTPUT_FOLDER\n";
        return 2;
    }
    QSvgRenderer svg(args.at(1));
    if (!svg.isValid()) {
        QTextStream(stderr) << "iconpngs: cannot read " << args.at(1) << '\n';
        return 1;
    }
    for (int size : {16, 32, 48, 64, 128, 256}) {
        QImage image(size, size, QImage::Format_ARGB32);
        // A new QImage starts with undefined pixels, so without this fill leftover memory would
        // show wherever the icon paints nothing.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
        painter.end();
        // The size is used twice: output folder out and size 48 give out/48x48.
        const QString folder = QStringLiteral("%1/%2x%2").arg(args.at(2)).arg(size);
        QDir().mkpath(folder);
        if (!image.save(folder + QStringLiteral("/ledgerwick.png"), "PNG")) {
            QTextStream(stderr) << "iconpngs: cannot write " << folder << '\n';
            return 1;
        }
    }
    return 0;
}
