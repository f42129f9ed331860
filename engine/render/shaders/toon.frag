#version 300 es
// Toon shading: banded half-Lambert diffuse that leans to the Gooch dark colour in shadow, a
// crisp highlight, a soft rim, then saturation and brightness grading of the result.
precision highp float;
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
uniform sampler2D _AlbedoMap;
uniform vec4 _Color;
uniform vec4 _SpecularColor;
uniform vec4 _GoochDarkColor;
uniform vec4 _RimColor;
uniform float _Saturation;
uniform float _Brightness;
uniform float _Shininess;
uniform float _Bands;
uniform float _Emission;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 l = normalize(uToLight);
    vec3 v = normalize(uCameraPos - vWorld);
    vec3 albedo = texture(_AlbedoMap, vec2(vUv.x, 1.0 - vUv.y)).rgb * _Color.rgb;
    float ndl = dot(n, l);
    float d = clamp(ndl * 0.5 + 0.5, 0.0, 1.0);
    float band = d;
    if (_Bands >= 1.0) {
        float q = d * _Bands;
        float aa = clamp(fwidth(q) * 1.5, 0.001, 0.5);
        // Each band reaches the next step at its upper edge, so lit faces show their full colour.
        band = clamp((ceil(q) - 1.0 + smoothstep(0.0, aa, fract(q))) / _Bands, 0.0, 1.0);
        band = max(band, 1.0 / _Bands);
    }
    vec3 lit = albedo * uLightColor;
    vec3 dark = albedo * (_GoochDarkColor.rgb * 1.1 + uAmbient * 0.4);
    vec3 col = mix(dark, lit, band);
    vec3 h = normalize(l + v);
    float s = pow(max(dot(n, h), 0.0), max(_Shininess, 1.0));
    float sa = clamp(fwidth(s), 0.001, 0.3);
    col += _SpecularColor.rgb * smoothstep(0.5 - sa, 0.5 + sa, s) * step(0.0, ndl);
    float rim = smoothstep(0.55, 1.0, 1.0 - max(dot(n, v), 0.0));
    col += _RimColor.rgb * rim * _RimColor.a * (0.4 + 0.6 * band);
    col = mix(col, albedo, clamp(_Emission, 0.0, 1.0));
    float luma = dot(col, vec3(0.299, 0.587, 0.114));
    col = mix(vec3(luma), col, _Saturation) * _Brightness;
    fragColor = vec4(clamp(col, 0.0, 1.0), 1.0);
}
