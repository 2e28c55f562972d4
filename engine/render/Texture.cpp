/*
 * Ties a texture's lifetime to a GPU resource id, taken at construction and reported released at
 * destruction.
 */
#include "engine/render/Texture.h"

#include "engine/render/GpuResource.h"

namespace eng {

Texture::Texture(std::string name, int width, int height)
    : width_(width), height_(height), name_(std::move(name)), resourceId_(GpuResource::NextId()) {}

Texture::~Texture() { GpuResource::Released(resourceId_); }

}  // namespace eng
