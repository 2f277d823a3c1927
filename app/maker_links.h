#pragma once

// The maker's addresses: shown as the hints of the link pictures and opened by them.
inline constexpr char kMakerSiteAddress[] = "https://quovix.example/en/";
inline constexpr char kDocsPageAddress[] = "https://quovix.example/en/docs/simple-api-testing/";
inline constexpr char kContactMailAddress[] = "mailto:contact@quovix.example";
