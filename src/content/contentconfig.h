#pragma once

#include <QString>

// The content server's base address as the build configured it (CMake cache variable
// ZORBULON_CONTENT_URL), without a trailing slash. Empty: the application embeds its own server.
namespace ContentConfig {
QString configuredBaseUrl();
// For programs that start the real application against another server (end-to-end tests).
void setConfiguredBaseUrl(const QString &url);
} // namespace ContentConfig
