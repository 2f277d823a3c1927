/*
 * Nothing to block or restore here, so both bodies are empty.
 */
#include "sigpipe_block.h"

SigpipeBlock::SigpipeBlock() = default;
SigpipeBlock::~SigpipeBlock() = default;
