// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/text/text_recognizer.h"

#include <unistd.h>

#include <QByteArray>
#include <QLocalSocket>
#include <QString>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "platform/linux/qt/local_socket_server.h"
#include "platform/linux/qt/qt_text.h"
#include "platform/text.h"
#include "platform/user_runtime_folder.h"

namespace orvoca {
namespace {

// A line longer than this is no phrase; the connection that sends it is dropped.
constexpr qint64 kMaxLineBytes = 4096;
// Phrases heard while one is still handled (a modal window): more are not kept.
constexpr std::size_t kMaxPendingPhrases = 256;
// Senders are scripts and tests that say a few lines and hang up.
constexpr LocalSocketServer::Limits kChannelLimits{32, std::chrono::seconds(30)};
constexpr const char* kProblemChannel = "文本识别通道无法打开，收不到识别的文字。";
constexpr const char* kNothingToTrain =
    "当前使用的是文本识别器：它把 orvoca-say 发来的文字当作听到的话，不使用麦克风，"
    "所以不需要语音训练。";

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
    // A program that answers owns the channel and keeps it; a socket file nobody answers on was
    // left by one that died and is replaced.
    server_ = std::make_unique<LocalSocketServer>(kChannelLimits);
    deliveryQueued_ = false;  // a delivery queued on a former server went with it
    QObject::connect(server_.get(), &LocalSocketServer::connected, server_.get(),
                     [this](QLocalSocket* socket) { accept(socket); });
    return server_->listen(std::filesystem::path(channelName_));
}

void TextRecognizer::accept(QLocalSocket* socket) {
    QObject::connect(socket, &QLocalSocket::readyRead, socket,
                     [this, socket] { readLines(socket, false); });
    QObject::connect(socket, &QLocalSocket::disconnected, socket,
                     [this, socket] { readLines(socket, true); });
    readLines(socket, false);
}

void TextRecognizer::readLines(QLocalSocket* socket, bool ended) {
    if (LocalSocketServer::wasDropped(*socket)) return;
    // The longest line and its break (CR LF), with a byte to spare whichever way readLine counts.
    constexpr qint64 kMaxLineWithBreak = kMaxLineBytes + 3;
    while (socket->canReadLine()) {
        const QByteArray line = socket->readLine(kMaxLineWithBreak);
        const std::string text = lineText(line);
        if (!line.endsWith('\n') || static_cast<qint64>(text.size()) > kMaxLineBytes) {
            LocalSocketServer::drop(socket);  // no phrase is that long: not read further
            return;
        }
        queue(text);
    }
    if (socket->bytesAvailable() > kMaxLineBytes) {
        LocalSocketServer::drop(socket);
    } else if (ended) {
        queue(lineText(socket->readAll()));
    }
}

void TextRecognizer::queue(const std::string& phrase) {
    // Lines that arrive while stopped were never "heard".
    if (!started_ || phrase.empty() || !isValidUtf8(phrase)) return;
    if (pending_.size() >= kMaxPendingPhrases) return;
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
    if (started_) reportProblem(kNothingToTrain);
    return started_;
}

}  // namespace orvoca
