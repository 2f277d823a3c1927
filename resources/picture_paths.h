#pragma once

// Resource paths of the pictures compiled into the program (see resources/CMakeLists.txt). Linking
// quovix_resources registers them; load them with QPixmap or QIcon.
namespace pictures {

extern const char kOpenContent[]; // 16 x 16, sheet with a plus: loads the request body
extern const char kEmail[];       // 48 x 48, envelope
extern const char kInfo[];        // 48 x 48, "i" disc
extern const char kSave[];        // 48 x 48, floppy disk
extern const char kDocs[];        // 48 x 48, book
extern const char kAppIcon[];     // 144 x 144, the application icon

} // namespace pictures
