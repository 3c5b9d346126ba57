#pragma once
// SDL keeps some state per thread (the text of the last error) and frees it only for the
// threads it started itself, or when a thread tells it so. Every thread of the game's job
// system may call SDL (decoding a picture, opening the sound device, laying out text), so
// each tells SDL as it ends.
namespace trivium {

class JobSystem;

void ForgetSdlStateAtThreadEnd(JobSystem& jobs);

}  // namespace trivium
