/*
 * Gives the paths their one definition; the header's extern declarations give these const arrays
 * the external linkage other sources need.
 */
#include "picture_paths.h"

namespace pictures {

const char kOpenContent[] = ":/pictures/open_content.png";
const char kEmail[] = ":/pictures/email.png";
const char kInfo[] = ":/pictures/info.png";
const char kSave[] = ":/pictures/save.png";
const char kDocs[] = ":/pictures/docs.png";
const char kAppIcon[] = ":/icon/quovix.png";

} // namespace pictures
