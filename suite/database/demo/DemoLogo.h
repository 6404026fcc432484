#pragma once
// The demo's pictures and documents made in code, so the demo needs no file: the company's logo
// (a small PNG) and a rancher's signature card (a one-page PDF).
#include <QByteArray>

namespace korva::suite {
QByteArray demoLogo();
QByteArray demoCartaoAssinatura();
}
