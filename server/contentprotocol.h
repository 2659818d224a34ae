#pragma once

// What the application and the content server agree on: the two daily-content paths and the
// access token that every content request carries as its "Authorization" query variable.
namespace ContentProtocol {
inline constexpr char quotesPath[] = "/api/quotes.php";
inline constexpr char jokesPath[] = "/api/jokes.php";
inline constexpr char tokenVariable[] = "Authorization";
inline constexpr char accessToken[] = "7a1c52e0-4b9d-4f36-9e02-3d8c61f0a5b4";
} // namespace ContentProtocol
