// SPDX-License-Identifier: GPL-3.0-or-later
// orvoca-say PHRASE...: each argument is one recognised phrase, sent in order.

#include <QCoreApplication>
#include <cstdio>
#include <string>

#include "speech/text/text_recognizer.h"

// Sends the arguments one after another, allowing 3000 ms for each, and stops at the first that
// fails, so later phrases are not sent. Ends with 0 when all were sent, 1 on a failure, 2 without
// arguments.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: orvoca-say PHRASE...\n");
        return 2;
    }
    constexpr int kTimeoutMs = 3000;
    for (int i = 1; i < argc; ++i) {
        if (!orvoca::sendPhraseToTextRecognizer(argv[i], kTimeoutMs)) {
            std::fprintf(stderr, "orvoca-say: could not send \"%s\" (is voicecontrol running?)\n",
                         argv[i]);
            return 1;
        }
    }
    return 0;
}
