/*
 * Renders a WAV file's overview through OverviewRenderer and packs the picture into a PNG resource
 * stored with the file. On the worker route, start runs Event_Run, which hands its results over by
 * signal and writes neither thePic nor the display. GenerateWaveformOverview and PreCreate instead
 * run on the caller's thread and copy the finished picture into *thePic. The caller sets theFile,
 * theColor and a thePic of the wanted size first, because the size of the rendering is taken from
 * that picture. Storing goes through storeOverview and overviewResource, and cachedOverview reads
 * the same resource back.
 */
#include "gui/controls/waveformdrawingclass.h"

#include "engine/core/vnglobals.h"
#include "engine/platform/resourcestore.h"
#include "gui/controls/waveformdisplayclass.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QProgressBar>

namespace {

// The picture as one grey byte a pixel, when every pixel is opaque and grey (so the bytes hold it
// exactly); none otherwise.
std::optional<QImage> greyCopy(const QImage& picture)
{
    // The loop below reads each scan line as 32-bit QRgb values, which holds for these three
    // formats alone. A picture in another format gets no grey copy and is saved as it is.
    const QImage::Format format = picture.format();
    if (format != QImage::Format_ARGB32_Premultiplied && format != QImage::Format_ARGB32 &&
        format != QImage::Format_RGB32)
        return std::nullopt;
    QImage grey(picture.size(), QImage::Format_Grayscale8);
    if (grey.isNull())
        return std::nullopt;
    // RGB32 carries no transparency, so its top byte is not tested.
    const bool alpha = format != QImage::Format_RGB32;
    const int width = picture.width();
    for (int y = 0, height = picture.height(); y < height; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        uchar* to = grey.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const QRgb c = from[x];
            // One unsuitable pixel rejects the whole picture: pure red (255,0,0) has unequal
            // channels, and black at alpha 128 would lose its transparency in a grey byte.
            if ((alpha && qAlpha(c) != 255) || qRed(c) != qGreen(c) || qRed(c) != qBlue(c))
                return std::nullopt;
            to[x] = uchar(qRed(c));
        }
    }
    return grey;
}

}

waveFormDrawingClass::waveFormDrawingClass(QObject* parent) : QObject(parent)
{
    // A queued Finished has to copy its arguments, so the vector type is made known to Qt before a
    // signal can carry it across threads.
    qRegisterMetaType<std::vector<int32_t>>("std::vector<int32_t>");
}

waveFormDrawingClass::~waveFormDrawingClass()
{
    // The worker emits this object's signals: stop it before any part of the object goes.
    m_runner.requestStop();
    m_runner.wait();
}

void waveFormDrawingClass::start()
{
    // Quitting blocks here until the worker has ended. With this object as the context, the
    // connection goes away together with it.
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            m_runner.requestStop();
            m_runner.wait();
        });
    // Queued to this object's thread, so it goes once the worker has said all it has to say.
    connect(this, &waveFormDrawingClass::Finished, this, &QObject::deleteLater, Qt::QueuedConnection);
    // The worker starts after the connections are made: a very short rendering could otherwise
    // emit Finished before deleteLater is connected, and the object would stay behind. Event_Run
    // emits Finished itself as its last step, so the outcome handler stays silent for a completed
    // run.
    m_runner.start([this](WorkerContext& context) { Event_Run(context); },
                   [this](const WorkerRunner::Outcome& outcome) {
                       // A rendering stopped by a throw still reports that nothing was drawn.
                       if (outcome.kind != WorkerRunner::Outcome::Kind::Completed)
                           emit Finished(false, QImage(), {}, 0.0);
                   });
}

void waveFormDrawingClass::Event_Run(const WorkerContext& context)
{
    VNLogAction("waveformDrawingClass Event: Run");
    VNLogAction("waveformDrawingClass Method: GenerateWaveformOverview");
    // Only the size is taken from thePic; the pixels are drawn into m_result.picture. Without a
    // thePic the size is invalid (-1 by -1).
    const QSize size = thePic ? thePic->size() : QSize();
    int reported = 0;
    const bool showProgress = DrawLoadingprogess;
    m_result = OverviewRenderer::render(
        theFile, size, theColor,
        [&](uint64_t i, uint64_t count) {
            // The percentage is cut to a whole number, and only a rise is reported. With a count
            // of 200, step 1 gives 0 and stays silent, step 2 gives 1 and is reported, and step 3
            // gives 1 again and is not.
            const int pct = count > 0 ? static_cast<int>(double(i) / double(count) * 100.0) : 100;
            if (showProgress && reported < pct) {
                reported = pct;
                emit Progress(pct);
            }
        },
        &context.stopFlag());
    // Saving comes before Finished, so a receiver hears of the rendering after the attempt to
    // store it. The ok it receives tells of the drawing, not of the saving.
    if (m_result.ok && savePicture) {
        VNLogAction("waveformDrawingClass Method: SaveWaveform");
        storeOverview(theFile, m_result.picture);
    }
    emit Finished(m_result.ok, m_result.picture, m_result.amplitudes, m_result.factor);
}

bool waveFormDrawingClass::GenerateWaveformOverview()
{
    VNLogAction("waveformDrawingClass Method: GenerateWaveformOverview");
    if (!thePic || theFile.empty())
        return false;
    waveformDisplayClass* display = waveDisplay.data();
    // The counter has to restart at 0, because the callback below draws only when the percentage
    // exceeds it.
    if (display)
        display->loaded = 0;
    m_result = OverviewRenderer::render(theFile, thePic->size(), theColor, [&](uint64_t i, uint64_t count) {
        const int pct = count > 0 ? static_cast<int>(double(i) / double(count) * 100.0) : 100;
        // Here loaded doubles as the last percentage drawn, which limits DrawLoading to one call
        // for each whole percent.
        if (display && DrawLoadingprogess && display->loaded < pct) {
            display->loaded = pct;
            display->DrawLoading();
        }
    });
    // *thePic is overwritten only after a successful rendering, so a failure keeps the old pixels.
    // The assignment changes the shared image itself, and each holder of this Picture sees the new
    // one.
    if (!m_result.ok)
        return false;
    *thePic = m_result.picture;
    if (display) {
        display->myFactor = m_result.factor;
        display->sampleAmplitudes.insert(display->sampleAmplitudes.end(), m_result.amplitudes.begin(),
                                         m_result.amplitudes.end());
        display->loaded = 100;
        display->caption.clear();
    }
    return true;
}

void waveFormDrawingClass::GenerateWaveformData()
{
    waveformDisplayClass* display = waveDisplay.data();
    // The old values go before the other checks, so a failure leaves an empty list and not the
    // values of an earlier file.
    if (display)
        display->sampleAmplitudes.clear();
    VNLogAction("waveformDrawingClass Method: GenerateWaveformData");
    if (!display || !thePic || theFile.empty())
        return;
    display->loaded = 0;
    // Only the width matters for reading values. The result is local, so m_result keeps what the
    // last rendering left there.
    OverviewRenderer::Result values = OverviewRenderer::readValues(theFile, thePic->width());
    if (!values.ok)
        return;
    display->myFactor = values.factor;
    display->sampleAmplitudes = std::move(values.amplitudes);
}

void waveFormDrawingClass::PreCreate(const std::filesystem::path& file)
{
    VNLogAction("waveformDrawingClass Event: PreCreate");
    if (file.empty())
        return;
    theFile = file;
    // SaveWaveform stores whatever *thePic holds, so it must run only after a successful
    // rendering; otherwise an earlier picture would be stored under this file.
    if (PreGenerateWaveformOverview())
        SaveWaveform();
}

bool waveFormDrawingClass::PreGenerateWaveformOverview()
{
    VNLogAction("waveformDrawingClass Method: PreGenerateWaveformOverview");
    if (!thePic || thePic->isNull() || theFile.empty())
        return false;
    QWidget* sheet = progressWindow.data();
    // Gives null without a sheet or when the sheet has no child named ProgressBar1, so each use
    // tests the answer.
    auto bar = [&]() -> QProgressBar* {
        return sheet ? sheet->findChild<QProgressBar*>(QStringLiteral("ProgressBar1")) : nullptr;
    };
    bool started = false;
    m_result = OverviewRenderer::render(theFile, thePic->size(), theColor, [&](uint64_t i, uint64_t count) {
        // The bar is reset on the first progress call, so a rendering that fails before reporting
        // leaves it untouched.
        if (!started) {
            started = true;
            if (QProgressBar* b = bar()) {
                b->setMaximum(100);
                b->setValue(0);
            }
            if (sheet)
                sheet->repaint();
        }
        // Steps divisible by 1000 move the bar: step 2000 of 5000 sets it to 40. It uses repaint
        // because this loop keeps the thread busy, and an ordinary update would wait for the event
        // loop.
        if (i % 1000 == 0) {
            if (QProgressBar* b = bar()) {
                b->setValue(count > 0 ? static_cast<int>(double(i) / double(count) * 100.0) : 0);
                b->repaint();
            }
        }
    });
    if (!m_result.ok)
        return false;
    *thePic = m_result.picture;
    return true;
}

bool waveFormDrawingClass::SaveWaveform()
{
    VNLogAction("waveformDrawingClass Method: SaveWaveform");
    if (!thePic || thePic->isNull() || theFile.empty())
        return false;
    return storeOverview(theFile, *thePic);
}

bool waveFormDrawingClass::storeOverview(const std::filesystem::path& file, const QImage& picture)
{
    std::error_code ec;
    // The error-code form turns a missing path into false instead of an exception. Testing before
    // encoding also spares the PNG work when there is no file to attach it to.
    if (!std::filesystem::is_regular_file(file, ec))
        return false;
    std::optional<platform::Resource> resource = overviewResource(picture);
    return resource && platform::ResourceStore::addResource(file, std::move(*resource));
}

std::optional<platform::Resource> waveFormDrawingClass::overviewResource(const QImage& picture)
{
    if (picture.isNull())
        return std::nullopt;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The fastest zlib level (Qt maps quality 89 to 1): an overview is mostly white and packs
    // nearly as small, and every import writes one per file.
    constexpr int kFastCompression = 89;
    // An overview drawn in black (every import's) is stored as a grey picture, a quarter of the
    // bytes to filter and pack, and reads back with the same colours.
    const std::optional<QImage> grey = greyCopy(picture);
    // A picture drawn in a colour has no grey copy and is written in its own format, so its
    // colours are kept.
    if (!(grey ? *grey : picture).save(&buffer, "PNG", kFastCompression))
        return std::nullopt;
    platform::Resource resource;
    // Type and id must stay the pair that cachedOverview searches for, or stored overviews are no
    // longer found.
    resource.type = kResourceType;
    resource.id = kResourceId;
    resource.name = kResourceName;
    resource.data.assign(png.begin(), png.end());
    return resource;
}

Picture waveFormDrawingClass::cachedOverview(const std::filesystem::path& file)
{
    // The fork stays in scope to the end, since find returns a pointer whose bytes are still read
    // during decoding.
    auto fork = platform::ResourceStore::open(file);
    if (!fork)
        return nullptr;
    const platform::Resource* res = fork->find(kResourceType, kResourceId);
    if (!res || res->data.empty())
        return nullptr;
    QImage img;
    // Bytes that do not decode as PNG count as no cached overview.
    if (!img.loadFromData(res->data.data(), int(res->data.size()), "PNG"))
        return nullptr;
    // A picture stored in grey comes back as 32-bit pixels: grey 128 becomes opaque (128,128,128).
    return std::make_shared<QImage>(img.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}
