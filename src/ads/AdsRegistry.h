#pragma once

namespace cw {

// Adds the advertising layer to the registries, after the state layer and the ad service's
// package it stands on: its component classes, and the driver's `ads` command. Safe to call
// again.
void RegisterAdsComponents();

}  // namespace cw
