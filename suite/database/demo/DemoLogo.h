#pragma once
// The demo company's logo: a small PNG drawn in code, so the demo needs no picture file.
#include <QByteArray>

namespace korva::suite {
QByteArray demoLogo();
}
