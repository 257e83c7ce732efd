// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/text/text_recognizer.h"

#include <unistd.h>

#include <QByteArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QString>
#include <QTimer>
#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/text.h"
#include "platform/user_runtime_folder.h"

namespace orvoca {
namespace {

// A line longer than this is no phrase; the connection that sends it is dropped.
constexpr qint64 kMaxLineBytes = 4096;
constexpr const char* kProblemChannel = "文本识别通道无法打开，收不到识别的文字。";

QString q(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The line's text without its line break (LF or CR LF).
std::string lineText(QByteArray bytes) {
    if (bytes.endsWith('\n')) bytes.chop(1);
    if (bytes.endsWith('\r')) bytes.chop(1);
    return bytes.toStdString();
}

}  // namespace

std::string textRecognizerChannelName() {
    if (const char* name = std::getenv("ORVOCA_TEXT_RECOGNIZER_CHANNEL"); name && *name) {
        return name;
    }
    // The same private folder as the instance mark; none usable, no channel.
    const auto folder = userRuntimeFolder();
    if (folder.empty()) return {};
    return (folder / ("orvoca-text-recognizer-" + std::to_string(getuid()))).string();
}

bool sendPhraseToTextRecognizer(const std::string& phrase, int timeoutMs,
                                const std::string& channelName) {
    if (phrase.find_first_of("\r\n") != std::string::npos) return false;
    QLocalSocket socket;
    socket.connectToServer(q(channelName));
    if (!socket.waitForConnected(timeoutMs)) return false;
    QByteArray line = QByteArray::fromStdString(phrase);
    line.append('\n');
    if (socket.write(line) != line.size()) return false;
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(timeoutMs)) return false;
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(timeoutMs);
    return true;
}

TextRecognizer::TextRecognizer(Settings& settings, const std::string& channelName)
    : settings_(settings), channelName_(channelName) {
    listen();
}

TextRecognizer::~TextRecognizer() = default;

bool TextRecognizer::listen() {
    if (server_ && server_->isListening()) return true;
    // A program that answers owns the channel; a socket file nobody answers on was left by one
    // that died and may go. (With access options Qt would rename over a live socket unasked.)
    QLocalSocket probe;
    probe.connectToServer(q(channelName_));
    if (probe.waitForConnected(200)) return false;
    QLocalServer::removeServer(q(channelName_));
    server_ = std::make_unique<QLocalServer>();
    deliveryQueued_ = false;  // a delivery queued on a former server went with it
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(),
                     [this] { accept(); });
    return server_->listen(q(channelName_));
}

void TextRecognizer::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::readyRead, socket,
                         [this, socket] { readLines(socket, false); });
        QObject::connect(socket, &QLocalSocket::disconnected, socket, [this, socket] {
            readLines(socket, true);
            socket->deleteLater();
        });
        readLines(socket, false);
    }
}

void TextRecognizer::readLines(QLocalSocket* socket, bool ended) {
    while (socket->canReadLine()) queue(lineText(socket->readLine()));
    if (ended) {
        queue(lineText(socket->readAll()));
    } else if (socket->bytesAvailable() > kMaxLineBytes) {
        socket->disconnect();  // no handler runs for the dropped connection
        socket->abort();
        socket->deleteLater();
    }
}

void TextRecognizer::queue(const std::string& phrase) {
    // Lines that arrive while stopped were never "heard".
    if (!started_ || phrase.empty() || !isValidUtf8(phrase)) return;
    pending_.push_back(phrase);
    // Handled from the event loop, never inside the connection's own signal: a phrase may open a
    // modal window whose event loop sees the sender hang up and its connection freed.
    if (deliveryQueued_) return;
    deliveryQueued_ = true;
    QTimer::singleShot(0, server_.get(), [this] {
        deliveryQueued_ = false;
        deliverPending();
    });
}

void TextRecognizer::deliverPending() {
    while (started_ && !pending_.empty()) {
        const std::string phrase = pending_.front();
        pending_.pop_front();
        reportPhrase(phrase);
    }
}

bool TextRecognizer::offers(RecognitionLanguage language) {
    std::istringstream codes(settings_.value(Setting::TextRecognizerLanguages));
    for (std::string code; std::getline(codes, code, ',');) {
        const auto first = code.find_first_not_of(' ');
        const auto last = code.find_last_not_of(' ');
        if (first != std::string::npos &&
            code.substr(first, last - first + 1) == languageCode(language)) {
            return true;
        }
    }
    return false;
}

bool TextRecognizer::startListening(RecognitionLanguage language) {
    if (!offers(language)) return false;
    if (!listen()) {
        reportProblem(kProblemChannel);
        return false;
    }
    phraseList_.clear();  // a start listens for free dictation until a list is given
    started_ = true;
    return true;
}

void TextRecognizer::stopListening() {
    started_ = false;
    pending_.clear();
}

void TextRecognizer::setPhraseList(const std::vector<std::string>& phrases) {
    phraseList_ = phrases;
}

bool TextRecognizer::showTrainingDialog() {
    return started_;
}

}  // namespace orvoca
