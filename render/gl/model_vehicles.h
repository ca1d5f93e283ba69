#pragma once
// Procedural vehicle models: the car body styles, their wheel, the motorbike
// and its rider, the helicopter and its rotors. Built at their natural size in
// metres, ground at y = 0, front toward +Z; mesh_data.cpp's table stretches
// them to a renderer's box.
//
// Two forms per car style:
//   carModel(style, true)   the whole car standing on its wheels ("car_saloon")
//   carModel(style, false)  the painted shell without wheels ("car_saloon_body"),
//       for a car whose wheels are objects of their own. Its box is reserved
//       as far below the body's centre as the roof rises above it, so the
//       renderer on the body's collider (centred on the body) carries it.
#include "platform/car_styles.h"
#include "render/gl/mesh_data.h"

namespace cc::render {

MeshData carModel(CarStyle style, bool withWheels);
// A car wheel standing along Y like a cylinder: dark tyre, light rim and
// spokes, so its turning shows.
MeshData carWheelModel();
// A tail-light pair filling a strip: the two lamps at its ends, painted by the
// material so a brake light shows on them.
MeshData tailLampsModel();

// The motorbike without its front end; the fork with its handlebar, headlamp
// and front wheel; a bike wheel (along Y).
MeshData motorbikeModel();
MeshData motorbikeForkModel();
MeshData motorbikeWheelModel();
// A person seated astride, hands forward on the bars, facing +Z. Painted parts
// are the jacket.
MeshData riderModel();

// The helicopter's airframe without rotors; a main rotor (two blades, in the
// XZ plane, its hub at the origin); a tail rotor (in the YZ plane).
MeshData helicopterBodyModel();
MeshData mainRotorModel();
MeshData tailRotorModel();

}  // namespace cc::render
